// Code page 437, the single-byte character set of every text the program
// keeps, shows and prints.
//
// Two readings of the bytes below 0x20 exist. On screen (entry fields,
// lists, titles) each byte is its glyph: 0x01 is a smiling face, 0x0C the
// female sign, 0x7F a small house, so every non-NUL byte can be shown. In
// text handed to a printer only the report's own line and page ends (CR,
// LF, form feed) keep their control meaning; any other control byte (one
// in a name from an old or hand-made file) is printed as its glyph, so it
// can never drive the printer.
#pragma once

#include <string>
#include <string_view>

// The Unicode character a byte shows on screen (0 for the NUL byte).
char32_t Cp437ToUnicode(unsigned char byte);

// The byte that shows Unicode character `ch` on screen, or -1 when code
// page 437 has no such character.
int UnicodeToCp437(char32_t ch);

// Appends the text for a printer to out: UTF-8, NUL bytes left out, CR, LF
// and form feed kept as controls, every other byte as its glyph.
void AppendPrinterText(std::string_view cp437, std::string &out);

// Screen form: UTF-8 with every byte shown as its glyph.
std::string Cp437ToUtf8(std::string_view cp437);

// UTF-8 to code page 437 bytes; false (and `out` holds the characters that
// could be converted) when some character has no place in the code page or
// the input is not valid UTF-8.
bool Utf8ToCp437(std::string_view utf8, std::string &out);

// Code page 437, the single-byte character set of every text the program
// keeps, shows and prints.
//
// Two readings of the bytes below 0x20 exist. On screen (entry fields,
// lists, titles) each byte is its glyph: 0x01 is a smiling face, 0x0C the
// female sign, 0x7F a small house, so every one of the 255 non-NUL bytes
// can be shown, typed back and stored unchanged. In text handed to a
// printer the control bytes keep their control meaning (tab, line feed,
// form feed, carriage return ...), so pages still break.
#pragma once

#include <string>
#include <string_view>

// The Unicode character a byte shows on screen (0 for the NUL byte).
char32_t Cp437ToUnicode(unsigned char byte);

// The byte that shows Unicode character `ch` on screen, or -1 when code
// page 437 has no such character.
int UnicodeToCp437(char32_t ch);

// Text for a printer or a terminal: UTF-8, with the bytes below 0x20 and
// 0x7F kept as the control characters they are there.
std::string Cp437ToUtf8Text(std::string_view cp437);

// Screen form: UTF-8 with every byte shown as its glyph.
std::string Cp437ToUtf8(std::string_view cp437);

// UTF-8 to code page 437 bytes; false (and `out` holds the characters that
// could be converted) when some character has no place in the code page or
// the input is not valid UTF-8.
bool Utf8ToCp437(std::string_view utf8, std::string &out);

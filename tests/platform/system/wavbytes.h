// WAV files made byte by byte for the tests of the command processor's
// play, on every backend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dostest
{

// A WAV file's first bytes: "RIFF", "WAVE" and the chunks given (name,
// declared size, bytes).
struct Chunk {
    std::string name;
    std::uint32_t size;
    std::string bytes;
};
inline std::string LittleEndian(std::uint64_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}
inline std::string Wav(const std::vector<Chunk> &chunks, const char *riff = "RIFF", const char *wave = "WAVE")
{
    std::string body = wave;
    for (const Chunk &c : chunks)
        body += c.name + LittleEndian(c.size, 4) + c.bytes;
    return riff + LittleEndian(body.size(), 4) + body;
}
// A "fmt " chunk of PCM sound: rate samples a second of `channels` x `bits`.
inline Chunk Format(std::uint32_t rate, int channels, int bits, std::uint32_t size = 16)
{
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(channels * bits / 8);
    std::string bytes = LittleEndian(1, 2) + LittleEndian(channels, 2) + LittleEndian(rate, 4) +
                        LittleEndian(rate * blockAlign, 4) + LittleEndian(blockAlign, 2) +
                        LittleEndian(bits, 2);
    bytes.resize(size, '\0');
    return {"fmt ", size, bytes};
}

} // namespace dostest

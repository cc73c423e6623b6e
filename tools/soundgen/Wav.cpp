/*
 * Converts clips to 16-bit PCM WAV files and back, going through a byte vector that holds the
 * whole file. The writer lays out a fixed 44-byte header followed by the samples; the reader walks
 * the chunks and takes what it needs from the format and data ones. Both build on small
 * little-endian helpers, which do no bounds checks, so callers must check the size first. Failures
 * return false with a message in `error`.
 */
#include "Wav.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace Veldane::Tools::Soundgen {

namespace {
void PutU16(std::vector<unsigned char>& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void PutU32(std::vector<unsigned char>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<unsigned char>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// The top byte is widened to unsigned before the shift, because as a plain int a value of 0x80 or
// more would be shifted into the sign bit.
std::uint32_t GetU32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

unsigned GetU16(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}

bool TagIs(const std::vector<unsigned char>& b, std::size_t at, const char* tag) {
    for (int i = 0; i < 4; ++i)
        if (b[at + i] != static_cast<unsigned char>(tag[i])) return false;
    return true;
}
}  // namespace

bool WriteWav(const std::string& path, const Clip& clip, std::string& error) {
    const std::uint32_t channels = static_cast<std::uint32_t>(clip.channels);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<unsigned char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. One second of stereo at 44100 Hz has 176400 data bytes, so this
    // field is 176436.
    PutU32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);
    PutU16(bytes, 1);  // PCM
    PutU16(bytes, channels);
    PutU32(bytes, SAMPLE_RATE);
    // Bytes per second, then below it bytes per frame, at two bytes per sample; both must agree
    // with the channel count and rate written above.
    PutU32(bytes, SAMPLE_RATE * channels * 2);
    PutU16(bytes, channels * 2);
    PutU16(bytes, 16);
    PutTag(bytes, "data");
    PutU32(bytes, dataBytes);
    for (float x : clip.samples) {
        double v = std::round(static_cast<double>(x) * 32767.0);
        // Clamps before the narrowing cast, since converting an out-of-range double to int16_t is
        // undefined. An input of 1.5 becomes 32767, and -1.0 becomes -32767.
        v = v > 32767.0 ? 32767.0 : (v < -32768.0 ? -32768.0 : v);
        PutU16(bytes, static_cast<unsigned>(static_cast<std::int16_t>(v)) & 0xFFFF);
    }

    const std::string temp = path + ".part";
    {
        // The inner scope closes the stream before the rename, as some platforms refuse to rename
        // an open file.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) {
            error = "cannot write " + temp;
            return false;
        }
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            error = "write failed: " + temp;
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temp + " to " + path;
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool ReadWav(const std::string& path, WavData& out, std::string& error) {
    // Opening at the end makes tellg() report the file size, which sets the buffer length.
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<unsigned char> b(static_cast<std::size_t>(f.tellg()));
    f.seekg(0);
    f.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
    if (!f) {
        error = "cannot read " + path;
        return false;
    }
    if (b.size() < 12 || !TagIs(b, 0, "RIFF") || !TagIs(b, 8, "WAVE")) {
        error = path + ": not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false, haveData = false;
    std::size_t at = 12;
    // The condition guarantees that the 8-byte chunk header can be read; the check on `body +
    // size` does the same for its contents.
    while (at + 8 <= b.size()) {
        std::uint32_t size = GetU32(b, at + 4);
        std::size_t body = at + 8;
        if (body + size > b.size()) {
            error = path + ": chunk runs past the end of the file";
            return false;
        }
        // A longer format chunk is accepted, but only fields within its first 16 bytes are used.
        if (TagIs(b, at, "fmt ") && size >= 16) {
            if (GetU16(b, body) != 1) {
                error = path + ": not PCM";
                return false;
            }
            out.channels = static_cast<int>(GetU16(b, body + 2));
            out.sampleRate = static_cast<int>(GetU32(b, body + 4));
            out.bitsPerSample = static_cast<int>(GetU16(b, body + 14));
            haveFormat = true;
        } else if (TagIs(b, at, "data")) {
            // The format chunk has to come before the data, because the sample width must be known
            // by now.
            if (!haveFormat || out.bitsPerSample != 16) {
                error = path + ": expected 16-bit PCM before the data";
                return false;
            }
            out.samples.resize(size / 2);
            // The cast restores the sign: bytes FF FF read as 65535 and become -1.
            for (std::size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = static_cast<std::int16_t>(GetU16(b, body + 2 * i));
            haveData = true;
        }
        // RIFF chunks are padded to an even length, so a chunk of 5 bytes takes up 6; without the
        // extra byte the next tag would be read one byte early.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData || out.channels < 1) {
        error = path + ": missing format or data chunk";
        return false;
    }
    return true;
}

}  // namespace Veldane::Tools::Soundgen

#include "tools/xm2wav/wav_file.h"

#include "platform/files.h"

#include <cerrno>
#include <cstring>

namespace {
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void header(uint8_t out[44], uint32_t rate, uint32_t dataBytes) {
    std::memcpy(out, "RIFF", 4);
    put32(out + 4, 36 + dataBytes);
    std::memcpy(out + 8, "WAVEfmt ", 8);
    put32(out + 16, 16);
    put16(out + 20, 1);  // PCM
    put16(out + 22, 2);  // stereo
    put32(out + 24, rate);
    put32(out + 28, rate * 4);
    put16(out + 32, 4);   // block alignment
    put16(out + 34, 16);  // bits per sample
    std::memcpy(out + 36, "data", 4);
    put32(out + 40, dataBytes);
}
}  // namespace

bool wavOpen(WavFile* wav, const std::string& path, uint32_t rate, std::string* reason) {
    wav->path = path;
    wav->rate = rate;
    wav->file = platformCreateTemporaryFile(path, &wav->temporary);
    if (!wav->file) {
        *reason = "cannot create a temporary file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    std::setvbuf(wav->file, nullptr, _IOFBF, 1 << 20);
    uint8_t h[44];
    header(h, rate, 0);
    if (std::fwrite(h, 1, 44, wav->file) != 44) wav->failed = true;
    return true;
}

void wavWrite(WavFile* wav, const int16_t* frames, uint32_t count) {
    if (!wav->file || wav->failed || count == 0) return;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (std::fwrite(frames, 4, count, wav->file) != count) wav->failed = true;
    wav->frames += count;
    return;
#endif
    uint8_t buffer[4 * 1024];
    uint32_t done = 0;
    while (done < count) {  // little-endian whatever the host
        uint32_t n = count - done < 1024 ? count - done : 1024;
        for (uint32_t i = 0; i < 2 * n; ++i) put16(buffer + 2 * i, static_cast<uint16_t>(frames[2 * done + i]));
        if (std::fwrite(buffer, 4, n, wav->file) != n) {
            wav->failed = true;
            return;
        }
        done += n;
    }
    wav->frames += count;
}

bool wavFinish(WavFile* wav, std::string* reason) {
    if (!wav->file) return false;
    uint8_t h[44];
    header(h, wav->rate, static_cast<uint32_t>(wav->frames * 4));
    if (!wav->failed && (std::fseek(wav->file, 0, SEEK_SET) != 0 || std::fwrite(h, 1, 44, wav->file) != 44))
        wav->failed = true;
    if (std::fclose(wav->file) != 0) wav->failed = true;
    wav->file = nullptr;
    if (wav->failed) {
        *reason = "writing " + wav->temporary + " failed";
        wavAbandon(wav);
        return false;
    }
    if (!platformReplaceFile(wav->temporary, wav->path)) {
        *reason = "cannot rename to " + wav->path + ": " + std::strerror(errno);
        wavAbandon(wav);
        return false;
    }
    wav->temporary.clear();
    return true;
}

void wavAbandon(WavFile* wav) {
    if (wav->file) std::fclose(wav->file);
    wav->file = nullptr;
    if (!wav->temporary.empty()) std::remove(wav->temporary.c_str());
    wav->temporary.clear();
}

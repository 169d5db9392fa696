#pragma once
// The traditional zip encryption (a stream cipher keyed by the password) in its decrypting direction.
#include <cstdint>
#include <string_view>

namespace zip {

struct TZipCipher
{
    uint32_t Keys[3] = {0, 0, 0};

    void SeedCipherKeys(std::string_view password);
    void StepCipherKeys(uint8_t plainByte);
    uint8_t CipherStreamByte() const
    {
        const uint32_t t = (Keys[2] & 0xFFFF) | 2;
        return static_cast<uint8_t>((t * (t ^ 1)) >> 8);
    }
    // Decrypts in place, each byte advancing the keys with its plain value.
    void DecipherBuffer(uint8_t* buffer, int64_t count);
    // Seeds the keys and decrypts the 12-byte encryption header; answers its last plain byte, which the writer
    // set to a check byte of the entry. The keys then stand ready for the entry's data.
    uint8_t DecipherHeader(std::string_view password, uint8_t header[12]);
};

} // namespace zip

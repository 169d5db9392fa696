/*
 * Three keys seeded from the password yield a stream byte for each data byte, whose plain value
 * then changes them, so header and data must be decrypted in order.
 */
#include "zip/component/zip_cipher.h"

#include "zip/component/crc32.h"

namespace zip {

void TZipCipher::SeedCipherKeys(std::string_view password)
{
    Keys[0] = 0x12345678u;
    Keys[1] = 0x23456789u;
    Keys[2] = 0x34567890u;
    for (char c : password)
        StepCipherKeys(static_cast<uint8_t>(c));
}

void TZipCipher::StepCipherKeys(uint8_t plainByte)
{
    Keys[0] = CrcTableStep(plainByte, Keys[0]);
    // Takes the Keys[0] just updated; the unsigned arithmetic wraps modulo 2^32.
    Keys[1] = (Keys[1] + (Keys[0] & 0xFF)) * 134775813u + 1;
    Keys[2] = CrcTableStep(static_cast<uint8_t>(Keys[1] >> 24), Keys[2]);
}

void TZipCipher::DecipherBuffer(uint8_t* buffer, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
    {
        buffer[i] ^= CipherStreamByte();
        // Already plain here; the encrypted byte would put the keys out of step.
        StepCipherKeys(buffer[i]);
    }
}

uint8_t TZipCipher::DecipherHeader(std::string_view password, uint8_t header[12])
{
    SeedCipherKeys(password);
    DecipherBuffer(header, 12);
    return header[11];
}

} // namespace zip

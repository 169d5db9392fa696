// Runs a script of reads, writes, seeks and put-backs, decoded from the input, on a buffered memory stream and on
// a plain one; bytes read, positions, sizes and the final content must agree.
#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "zip/component/buffered_stream.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    plat::TMemoryStream model, inner;
    {
        zip::TBufferedStream s(&inner, 1 + data[0] % 32);
        std::string a(256, '\0'), b(256, '\0');
        int64_t lastRead = 0; // bytes the last read took, so a put-back has something to put back
        for (size_t i = 1; i + 1 < size; i += 2) {
            const int n = data[i + 1];
            switch (data[i] % 5) {
            case 0:
            case 1:
                // The large read past the buffer leaves nothing to put back.
                lastRead = data[i] % 5 == 0 ? s.Read(a.data(), n) : s.ReadPastBuffer(a.data(), n);
                if (lastRead != model.Read(b.data(), n) || a.compare(0, lastRead, b, 0, lastRead) != 0)
                    __builtin_trap();
                if (data[i] % 5 == 1)
                    lastRead = 0;
                break;
            case 2: {
                const std::string bytes(static_cast<size_t>(n % 16), static_cast<char>(i));
                const auto count = static_cast<int64_t>(bytes.size());
                if (s.Write(bytes.data(), count) != model.Write(bytes.data(), count))
                    __builtin_trap();
                lastRead = 0;
                break;
            }
            case 3: {
                // A target inside the stream, reached from the origin the operation byte's other bits choose.
                const int64_t target = n % (model.Size() + 1);
                const int choice = data[i] / 5;
                int64_t reached = 0;
                switch (choice % 3) {
                case 0:
                    reached = s.Seek(target, plat::soBeginning);
                    break;
                case 1:
                    reached = s.Seek(target - model.Position(), plat::soCurrent);
                    break;
                default: {
                    // From the end the buffered stream counts back whatever the offset's sign.
                    const int64_t back = model.Size() - target;
                    reached = s.Seek(choice & 4 ? back : -back, plat::soEnd);
                    break;
                }
                }
                if (reached != model.Seek(target, plat::soBeginning))
                    __builtin_trap();
                lastRead = 0;
                break;
            }
            default:
                if (lastRead > 0 && model.Position() > 0) {
                    // Put back the byte just read: both streams step back one. Put-back reaches no further back
                    // than the buffer's start, and a refusal changes nothing.
                    try {
                        s.UnreadByte(static_cast<uint8_t>(a[lastRead - 1]));
                        model.Seek(-1, plat::soCurrent);
                        --lastRead;
                    } catch (const plat::EStreamError&) {
                        lastRead = 0;
                    }
                }
                break;
            }
            if (s.Position() != model.Position() || s.Size() != model.Size())
                __builtin_trap();
        }
    }
    if (inner.View() != model.View())
        __builtin_trap();
    return 0;
}

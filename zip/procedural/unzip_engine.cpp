/*
 * Feeds decoders from the archive in blocks of up to 4096 bytes and passes their output through a
 * circular window to the output stream. RefillInput also drives the message pump and the progress
 * callback; an abort merely sets a flag that the decoders must test. End of input is a flag too,
 * and bytes handed out after it are stale filler. WriteOutput advances the CRC, the total and the
 * progress report together.
 */
#include "zip/procedural/unzip_engine.h"

#include "platform/core/exceptions.h"
#include "platform/core/hooks.h"
#include "platform/core/keystate.h"
#include "platform/core/ticks.h"
#include "zip/procedural/unzip_crc.h"

#include <algorithm>
#include <cstring>

namespace zip {

void ServiceMessages()
{
    UnzipState().LastPumpTick = plat::GetTickCount();
    plat::ProcessMessages();
}

ExtractionState::ExtractionState(plat::TStream& archive, plat::TStream& output, int32_t compressedSize,
                                 int32_t uncompressedSize)
    : Archive(archive), Output(output), CompressedSize(compressedSize), UncompressedSize(uncompressedSize),
      Window(new unsigned char[WindowSize]()), Crc(CrcStart), Report(UnzipState().ReportHandler),
      EntryReport(UnzipState().CurrentReport)
{
}

void ExtractionState::ProgressOrAbort()
{
    if (CompressedSize == 0)
        return;
    // The 64-bit product cannot overflow, and the cap matters because a block may run past the
    // entry: 1000 compressed bytes with 4096 read would give 409.
    const int percent = static_cast<int>(std::min<int64_t>(100, int64_t{BytesRead} * 100 / CompressedSize));
    if (percent == LastPercent)
        return;
    LastPercent = percent;
    if (Notify) {
        int16_t word = static_cast<int16_t>(percent);
        Notify(NotifyCode, word);
        if (word == -1)
            Aborted = true;
    } else if (NotifyCode != 0) {
        Aborted = plat::IsKeyDown(NotifyCode);
    }
}

void ExtractionState::RefillInput()
{
    // Past the entry's data (with two bytes of look-ahead allowed) the old block is handed out again; the
    // decoders see EndOfInput at their next test.
    if (int64_t{BytesRead} > int64_t{CompressedSize} + 2) {
        EndOfInput = true;
        InPos = 0;
        if (InLast < 0)
            InLast = InputBlockSize - 1;
        return;
    }
    ServiceMessages();
    ProgressOrAbort();
    int64_t got = 0;
    try {
        got = Archive.Read(Input, InputBlockSize);
    } catch (const plat::EStreamError&) {
        got = -1;
    }
    if (got <= 0) {
        EndOfInput = true;
        // A failed read still presents a full block, so ReadByte stays inside Input until a
        // decoder sees the flag.
        got = InputBlockSize;
    }
    // Capping the sum prevents overflow; for an entry of SizeUnknown the end test above therefore
    // never fires.
    BytesRead = static_cast<int32_t>(std::min<int64_t>(int64_t{BytesRead} + got, SizeUnknown));
    InLast = static_cast<int32_t>(got) - 1;
    InPos = 0;
}

void ExtractionState::ResetInput()
{
    InPos = 0;
    InLast = -1;
    BitBuf = 0;
    BitCount = 0;
    OutCount = 0;
}

bool ExtractionState::WriteOutput(const unsigned char* data, uint32_t count)
{
    int64_t written = -1;
    try {
        written = Output.Write(data, count);
    } catch (const plat::EStreamError&) {
        written = -1;
    }
    CrcOverBuffer(Crc, data, count);
    if (written != int64_t{count})
        return false;
    TotalWritten += count;
    if (Report) {
        EntryReport.Status = urProgress;
        UnzipState().CurrentReport = EntryReport;
        Report(count, UnzipState().CurrentReport);
    }
    return true;
}

bool ExtractionState::CopyMatch(uint32_t distance, uint32_t length)
{
    unsigned char* w = Window.get();
    while (length > 0) {
        // The mask wraps the source into the previous pass: OutCount 5 and distance 10 give 32763,
        // and the next line limits that run to 5 bytes.
        const uint32_t from = (OutCount - distance) & (WindowSize - 1);
        uint32_t n = std::min(length, WindowSize - std::max(from, OutCount));
        if (from >= OutCount || OutCount - from >= n) {
            // The source is read before any of it is overwritten: one block move does it.
            std::memmove(w + OutCount, w + from, n);
        } else {
            // Overlapping forwards (distance shorter than the run): repeat byte by byte.
            for (uint32_t i = 0; i < n; ++i)
                w[OutCount + i] = w[from + i];
        }
        OutCount += n;
        length -= n;
        // Only the position restarts; the written bytes stay as history for later matches.
        if (OutCount == WindowSize) {
            OutCount = 0;
            if (!WriteOutWindow(WindowSize))
                return false;
        }
    }
    return true;
}

} // namespace zip

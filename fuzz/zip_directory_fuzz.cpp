// Reads arbitrary bytes as an archive through the component's directory model: the end record, the central
// records it points to, the local headers they name, and every sort order of the entries.
#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "zip/component/buffered_stream.h"
#include "zip/component/zip_directory.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    plat::TMemoryStream memory;
    memory.Write(data, static_cast<int64_t>(size));
    memory.SetPosition(0);
    zip::TBufferedStream stream(&memory, 64); // small, so that records cross buffer loads
    zip::TEndCentral end;
    if (!end.LocateAndLoad(stream))
        return 0;
    zip::TSortedZip entries(zip::drError);
    stream.Seek(end.CentralOffset, plat::soBeginning);
    plat::TStream* s = &stream;
    for (int i = 0; i < end.TotalEntries; ++i) {
        auto entry = std::make_unique<zip::TZipHeaderInfo>();
        entry->ConvertOemNames = true;
        const int64_t before = s->Position();
        if (!entry->LoadCentralRecord(s, nullptr)) {
            if (s->Position() != before)
                __builtin_trap(); // a failed read must leave the stream where the record began
            break;
        }
        if (entry->NameLength != entry->Directory().size() + entry->FileName().size())
            __builtin_trap();
        // The same record read from memory, wherever it lies whole there, gives the same entry.
        const auto at = static_cast<size_t>(before);
        const size_t whole = 46 + entry->NameLength + entry->CentralExtraLength + entry->CommentLength;
        zip::TZipHeaderInfo taken;
        taken.ConvertOemNames = true;
        const size_t took =
            taken.TakeCentralRecord(reinterpret_cast<const char*>(data) + at, size - at, static_cast<uint32_t>(before));
        if (took != (whole <= size - at ? whole : 0))
            __builtin_trap();
        if (took != 0 && (taken.Directory() != entry->Directory() || taken.FileName() != entry->FileName() ||
                          taken.CentralRecordOffset != entry->CentralRecordOffset ||
                          taken.LocalHeaderOffset != entry->LocalHeaderOffset ||
                          taken.DosDateTime != entry->DosDateTime || taken.Crc32 != entry->Crc32 ||
                          taken.CompressedSize != entry->CompressedSize || taken.VersionMadeBy != entry->VersionMadeBy))
            __builtin_trap();
        s->Seek(entry->CentralExtraLength + entry->CommentLength, plat::soCurrent);
        try {
            entries.Append(entry.get());
            entry.release();
        } catch (const plat::EListError&) {
            break; // two entries at one place
        }
    }
    for (int mode = zip::ByName; mode < zip::ByNone; ++mode) {
        zip::TSortedZip view(zip::drAccept);
        view.OwnsItems = false;
        view.SortMode = static_cast<zip::TZipSortMode>(mode);
        for (int i = 0; i < entries.Count(); ++i)
            view.Append(entries.ItemAt(i));
        if (view.Count() != entries.Count())
            __builtin_trap();
    }
    for (int i = 0; i < entries.Count(); ++i) {
        zip::TZipHeaderInfo local;
        stream.Seek(entries.Entry(i)->LocalHeaderOffset, plat::soBeginning);
        local.LoadLocalRecord(stream);
    }
    return 0;
}

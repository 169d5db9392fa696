#pragma once
// Builds small archives byte by byte for tests that need records no ordinary zip program writes.
#include "zip/common/zip_format.h"

#include <string>
#include <vector>
#include <zlib.h>

namespace testing_support {

struct BuiltEntry
{
    std::string name;
    std::string data;                // stored as is
    uint16_t versionMadeBy = 0x0014; // MS-DOS host, format 2.0
    uint32_t externalAttributes = 0x20;
    uint32_t dosDateTime = 0x3098645C; // 2004-04-24 12:34:56
    std::string extra;
    std::string comment;
};

class ZipBuilder
{
public:
    ZipBuilder& Add(BuiltEntry e)
    {
        entries_.push_back(std::move(e));
        return *this;
    }
    ZipBuilder& Add(std::string name, std::string data)
    {
        BuiltEntry e;
        e.name = std::move(name);
        e.data = std::move(data);
        return Add(std::move(e));
    }

    // Local entries, the central directory, the end record and the comment. prefix (a self-extractor's stub)
    // goes in front; the stored offsets are file offsets that include it, as "zip -A" writes them.
    std::string Build(const std::string& comment = {}, const std::string& prefix = {}) const
    {
        std::string out = prefix;
        std::vector<uint32_t> offsets;
        for (const auto& e : entries_) {
            offsets.push_back(static_cast<uint32_t>(out.size()));
            zip::LocalFileHeader l;
            l.VersionNeeded = 10;
            l.Method = zip::zmStored;
            l.DosDateTime = e.dosDateTime;
            l.Crc32 = Crc(e.data);
            l.CompressedSize = l.UncompressedSize = static_cast<uint32_t>(e.data.size());
            l.NameLength = static_cast<uint16_t>(e.name.size());
            zip::AppendLocalHeader(out, l);
            out += e.name;
            out += e.data;
        }
        const uint32_t dirOffset = static_cast<uint32_t>(out.size());
        for (size_t i = 0; i < entries_.size(); ++i) {
            const auto& e = entries_[i];
            zip::CentralFileHeader c;
            c.VersionMadeBy = e.versionMadeBy;
            c.VersionNeeded = 10;
            c.Method = zip::zmStored;
            c.DosDateTime = e.dosDateTime;
            c.Crc32 = Crc(e.data);
            c.CompressedSize = c.UncompressedSize = static_cast<uint32_t>(e.data.size());
            c.NameLength = static_cast<uint16_t>(e.name.size());
            c.ExtraLength = static_cast<uint16_t>(e.extra.size());
            c.CommentLength = static_cast<uint16_t>(e.comment.size());
            c.ExternalAttributes = e.externalAttributes;
            c.LocalHeaderOffset = offsets[i];
            zip::AppendCentralHeader(out, c);
            out += e.name + e.extra + e.comment;
        }
        zip::EndCentralRecord end;
        end.EntriesThisDisk = end.TotalEntries = static_cast<uint16_t>(entries_.size());
        end.CentralSize = static_cast<uint32_t>(out.size()) - dirOffset;
        end.CentralOffset = dirOffset;
        end.CommentLength = static_cast<uint16_t>(comment.size());
        zip::AppendEndCentral(out, end);
        return out + comment;
    }

    static uint32_t Crc(const std::string& data)
    {
        return static_cast<uint32_t>(
            crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    }

private:
    std::vector<BuiltEntry> entries_;
};

// An end record alone, with the given directory offset and comment.
inline std::string EndRecord(uint32_t dirOffset, const std::string& comment = {})
{
    zip::EndCentralRecord end;
    end.CentralOffset = dirOffset;
    end.CommentLength = static_cast<uint16_t>(comment.size());
    std::string out;
    zip::AppendEndCentral(out, end);
    return out + comment;
}

} // namespace testing_support

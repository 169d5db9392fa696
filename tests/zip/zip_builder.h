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
    uint16_t method = zip::zmStored; // stored or deflated (raw deflate by zlib)
    uint16_t flags = 0;              // with FlagDataDescriptor the CRC and sizes follow the data
    bool signedDescriptor = true;    // whether that descriptor starts with its signature
    bool badCrc = false;             // records a CRC that the data does not have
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
        std::vector<std::string> packed;
        for (const auto& e : entries_) {
            offsets.push_back(static_cast<uint32_t>(out.size()));
            packed.push_back(e.method == zip::zmDeflated ? RawDeflate(e.data) : e.data);
            const bool descriptor = (e.flags & zip::FlagDataDescriptor) != 0;
            zip::LocalFileHeader l;
            l.VersionNeeded = 10;
            l.Flags = e.flags;
            l.Method = e.method;
            l.DosDateTime = e.dosDateTime;
            l.Crc32 = descriptor ? 0 : CrcOf(e);
            l.CompressedSize = descriptor ? 0 : static_cast<uint32_t>(packed.back().size());
            l.UncompressedSize = descriptor ? 0 : static_cast<uint32_t>(e.data.size());
            l.NameLength = static_cast<uint16_t>(e.name.size());
            zip::AppendLocalHeader(out, l);
            out += e.name;
            out += packed.back();
            if (descriptor)
                zip::AppendDataDescriptor(
                    out, {CrcOf(e), static_cast<uint32_t>(packed.back().size()), static_cast<uint32_t>(e.data.size())},
                    e.signedDescriptor);
        }
        const uint32_t dirOffset = static_cast<uint32_t>(out.size());
        for (size_t i = 0; i < entries_.size(); ++i) {
            const auto& e = entries_[i];
            zip::CentralFileHeader c;
            c.VersionMadeBy = e.versionMadeBy;
            c.VersionNeeded = 10;
            c.Flags = e.flags;
            c.Method = e.method;
            c.DosDateTime = e.dosDateTime;
            c.Crc32 = CrcOf(e);
            c.CompressedSize = static_cast<uint32_t>(packed[i].size());
            c.UncompressedSize = static_cast<uint32_t>(e.data.size());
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

    // Raw deflate (no zlib header), as zip entries hold it.
    static std::string RawDeflate(const std::string& data, int level = 6, int strategy = Z_DEFAULT_STRATEGY)
    {
        z_stream z{};
        deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy);
        std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z.avail_in = static_cast<uInt>(data.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }

private:
    static uint32_t CrcOf(const BuiltEntry& e) { return Crc(e.data) ^ (e.badCrc ? 1u : 0u); }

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

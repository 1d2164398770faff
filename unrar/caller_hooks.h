// What the engine asks of its caller while it works: taking the unpacked data, and finding a
// volume that is missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace unrar {

class DataSink {
public:
    virtual ~DataSink() = default;
    // One block of an entry's unpacked bytes; false stops the entry.
    virtual bool take(const std::uint8_t* data, std::size_t n) = 0;
};

class VolumePrompt {
public:
    virtual ~VolumePrompt() = default;
    // The volume `name` is missing: true to look again, under `name` as the caller may have changed it.
    virtual bool askFor(std::string& name) = 0;
    // The volume `name` was opened: false gives up.
    virtual bool opened(const std::string& name) = 0;
};

}  // namespace unrar

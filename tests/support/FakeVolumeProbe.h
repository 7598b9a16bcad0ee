#pragma once

#include "Platform/VolumeProbe.h"

namespace sorvek::test {

// A system probe that answers the same for every mount: a capacity and a label, or none.
class FakeVolumeProbe : public VolumeProbe {
public:
    std::optional<Capacity> capacityAnswer;
    std::optional<std::string> labelAnswer;

    std::optional<Capacity> capacity(const std::string&) const override { return capacityAnswer; }
    bool isDirectory(const std::string&) const override { return true; }
    std::optional<uint64_t> deviceID(const std::string&) const override { return 1; }
    std::optional<std::string> label(const MountEntry&) const override { return labelAnswer; }
    std::optional<bool> isInternal(const MountEntry&) const override { return true; }
};

} // namespace sorvek::test

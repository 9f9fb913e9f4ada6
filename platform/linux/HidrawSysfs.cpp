#include "platform/linux/HidrawSysfs.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>

namespace virevur
{
namespace
{

namespace fs = std::filesystem;

// KEY=VALUE lines of a uevent file.
std::map<std::string, std::string> ueventOf(const fs::path& device)
{
    std::map<std::string, std::string> properties;
    std::ifstream in(device / "uevent");
    for (std::string line; std::getline(in, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos && equals > 0)
            properties.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
    return properties;
}

std::vector<std::uint8_t> fileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool inside(const fs::path& path, const fs::path& folder)
{
    const std::string& text = path.native();
    const std::string& prefix = folder.native();
    return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0 &&
           text[prefix.size()] == '/';
}

// The subsystem of a device: the name of the folder its "subsystem" link points to.
std::string subsystemOf(const fs::path& device)
{
    std::error_code error;
    const fs::path target = fs::read_symlink(device / "subsystem", error);
    return error ? std::string() : target.filename().string();
}

} // namespace

std::optional<HidId> parseHidId(std::string_view text)
{
    // Three hexadecimal fields separated by colons.
    HidId id;
    std::uint32_t fields[3] = {};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        auto [next, error] = std::from_chars(p, end, fields[i], 16);
        if (error != std::errc() || next == p)
            return std::nullopt;
        p = next;
        if (i < 2) {
            if (p == end || *p != ':')
                return std::nullopt;
            ++p;
        }
    }
    if (p != end || fields[1] > 0xFFFF || fields[2] > 0xFFFF)
        return std::nullopt;
    id.bus = fields[0];
    id.vendorId = static_cast<std::uint16_t>(fields[1]);
    id.productId = static_cast<std::uint16_t>(fields[2]);
    return id;
}

std::vector<HidrawNode> readHidrawNodes(const fs::path& sysfsRoot)
{
    std::vector<HidrawNode> nodes;
    std::error_code error;
    const fs::path root = fs::canonical(sysfsRoot, error);
    if (error)
        return nodes;
    for (const auto& member : fs::directory_iterator(root / "class" / "hidraw", error)) {
        std::error_code resolveError;
        // The class folder holds links to the devices; the device path is where they lead.
        const fs::path syspath = fs::canonical(member.path(), resolveError);
        if (resolveError || !inside(syspath, root) || !fs::exists(syspath / "uevent", resolveError))
            continue;
        const auto properties = ueventOf(syspath);
        const auto devname = properties.find("DEVNAME");
        if (devname == properties.end() || devname->second.empty())
            continue;
        HidrawNode node;
        node.syspath = syspath;
        node.devnode = devname->second.front() == '/' ? devname->second : "/dev/" + devname->second;
        // The parent is the nearest folder above that is a device (has a uevent file).
        for (fs::path parent = syspath.parent_path(); inside(parent, root);
             parent = parent.parent_path()) {
            if (!fs::exists(parent / "uevent", resolveError))
                continue;
            if (subsystemOf(parent) == "hid") {
                node.hidSyspath = parent;
                break;
            }
        }
        if (node.hidSyspath.empty())
            continue;
        const auto hidProperties = ueventOf(node.hidSyspath);
        const auto hidId = hidProperties.find("HID_ID");
        const auto id = hidId == hidProperties.end() ? std::nullopt : parseHidId(hidId->second);
        if (!id)
            continue;
        node.id = *id;
        node.descriptor = fileBytes(node.hidSyspath / "report_descriptor");
        nodes.push_back(std::move(node));
    }
    std::sort(nodes.begin(), nodes.end(),
              [](const HidrawNode& a, const HidrawNode& b) { return a.syspath < b.syspath; });
    return nodes;
}

} // namespace virevur

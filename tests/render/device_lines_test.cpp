// The eight device lines of the system list.
#include "render/device_lines.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A fixed property block for one software device; vendorID 0x10005 and deviceID 0 show that the ID
// lines are printed in hex with a "0x" prefix and no padding, and the version made with
// VK_MAKE_API_VERSION(0, 1, 3, 230) must come out as major.minor.patch.
VkPhysicalDeviceProperties llvmpipe()
{
    VkPhysicalDeviceProperties props{};
    std::strcpy(props.deviceName, "llvmpipe (LLVM 15.0.6, 256 bits)");
    props.vendorID = 0x10005;
    props.deviceID = 0;
    props.apiVersion = VK_MAKE_API_VERSION(0, 1, 3, 230);
    return props;
}

// Fifty asterisks frame the list: they open it, close the count line and end it.
const std::u16string kFrame(50, u'*');

// A count of one with device zero's properties gives exactly eight lines: frame, count, frame,
// four "Gpu[0]" lines, frame.
TEST(WriteDeviceLines, WritesTheEightLinesOfDeviceZero)
{
    std::vector<std::u16string> list;
    write_device_lines(list, 1, llvmpipe());
    const std::vector<std::u16string> expected = {
        kFrame,
        u"Gpu Count : 1",
        kFrame,
        u"Gpu[0] : Gpu Name : llvmpipe (LLVM 15.0.6, 256 bits)",
        u"Gpu[0] : Vender ID : 0x10005",
        u"Gpu[0] : Device ID : 0x0",
        u"Gpu[0] : Api Version : 1.3.230",
        kFrame,
    };
    EXPECT_EQ(list, expected);
}

// The list ends with eight lines whatever its size on entry: twelve old entries are cut to eight
// and overwritten, and a single old entry is padded to eight, its first line replaced by the
// frame.
TEST(WriteDeviceLines, CutsALongerListAndPadsAShorterOne)
{
    std::vector<std::u16string> longer(12, u"old");
    write_device_lines(longer, 2, llvmpipe());
    ASSERT_EQ(longer.size(), 8u);
    EXPECT_EQ(longer[1], u"Gpu Count : 2");

    std::vector<std::u16string> shorter = {u"old"};
    write_device_lines(shorter, 1, llvmpipe());
    EXPECT_EQ(shorter.size(), 8u);
    EXPECT_EQ(shorter[0], kFrame);
}

// The name bytes are UTF-8 and the expected line holds é as a single UTF-16 unit, so the name is
// decoded rather than widened byte by byte; 0x10DE checks that hex letters come out in capitals.
TEST(WriteDeviceLines, HexIdsAreUpperCaseAndTheNameIsUtf8)
{
    auto props = llvmpipe();
    props.vendorID = 0x10DE;
    props.deviceID = 0x2684;
    std::strcpy(props.deviceName, "GPU \xC3\xA9");
    std::vector<std::u16string> list;
    write_device_lines(list, 1, props);
    EXPECT_EQ(list[3], u"Gpu[0] : Gpu Name : GPU é");
    EXPECT_EQ(list[4], u"Gpu[0] : Vender ID : 0x10DE");
    EXPECT_EQ(list[5], u"Gpu[0] : Device ID : 0x2684");
}

} // namespace

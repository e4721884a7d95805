/*
 * Checks the default save name built from a chosen path, a format and a time: the file name loses
 * its last four characters, then gains a tag, the local time and the format's extension. It also
 * checks how a path splits into folder and file name, the format filters, and the save failure
 * text.
 */
#include "app/path_parts.h"
#include "app/save_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// 2024-10-18 09:30:05 UTC.
constexpr std::time_t kSaveTime = 1729243805;

class SaveNameTest : public ::testing::Test {
protected:
    // Fixes TZ to UTC so the expected time text holds on any machine; the old value is kept so
    // TearDown can put it back.
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        saved_tz_ = tz ? tz : "";
        // Kept apart from saved_tz_ so that an unset TZ is unset again rather than set to empty
        // text.
        had_tz_ = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        if (had_tz_)
            setenv("TZ", saved_tz_.c_str(), 1);
        else
            unsetenv("TZ");
        // tzset makes the C library read TZ again; without it the next test could still format
        // times in the zone set here.
        tzset();
    }

private:
    std::string saved_tz_;
    bool had_tz_ = false;
};

struct NameCase {
    std::u16string path;
    SaveFormat format;
    std::u16string expected;
};

TEST_F(SaveNameTest, DropsFourCharactersAndAddsTagTimeAndExtension)
{
    // 'part.STL' minus four characters is 'part', whatever the case of the extension; 'model'
    // leaves 'm'; 'abc' and 'abcd' leave nothing, so the name starts with the tag. The emoji
    // counts as one character, so 'x', emoji, 'abc' leaves just 'x'.
    const NameCase cases[] = {
        {u"/data/part.STL", SaveFormat::stl_ascii, u"part___ASCII_20241018_093005.stl"},
        {u"/data/part.stl", SaveFormat::stl_binary, u"part___BINARY_20241018_093005.stl"},
        {u"/data/part.stl", SaveFormat::iges, u"part___IGES_20241018_093005.igs"},
        {u"/data/model", SaveFormat::stl_binary, u"m___BINARY_20241018_093005.stl"},
        {u"/data/abc", SaveFormat::stl_ascii, u"___ASCII_20241018_093005.stl"},
        {u"/data/abcd", SaveFormat::stl_ascii, u"___ASCII_20241018_093005.stl"},
        {u"no_folder.stl", SaveFormat::iges, u"no_folder___IGES_20241018_093005.igs"},
        {u"/data/部品A.stl", SaveFormat::stl_ascii, u"部品A___ASCII_20241018_093005.stl"},
        {u"/data/x\U0001F600.stl", SaveFormat::stl_ascii, u"x\U0001F600___ASCII_20241018_093005.stl"},
        {u"/data/x\U0001F600abc", SaveFormat::stl_ascii, u"x___ASCII_20241018_093005.stl"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(default_save_name(c.path, c.format, kSaveTime), c.expected);
}

TEST_F(SaveNameTest, TimeIsLocalTime)
{
    // JST-9 puts local time nine hours ahead of UTC, so the 09:30:05 of the other test becomes
    // 18:30:05.
    setenv("TZ", "JST-9", 1);
    tzset();
    EXPECT_EQ(save_time_text(kSaveTime), u"20241018_183005");
}

TEST(PathParts, SplitsAtTheLastSlash)
{
    EXPECT_EQ(file_name_part(u"/a/b/c.stl"), u"c.stl");
    EXPECT_EQ(folder_part(u"/a/b/c.stl"), u"/a/b");
    EXPECT_EQ(file_name_part(u"c.stl"), u"c.stl");
    EXPECT_EQ(folder_part(u"c.stl"), u"");
    // Only the forward slash splits a path; a backslash stays in the file name.
    EXPECT_EQ(file_name_part(u"/a/back\\slash.stl"), u"back\\slash.stl");
    EXPECT_EQ(remembered_folder(u"/data/m.stl"), u"/data");
    // remembered_folder keeps '/' for a file at the root, and gives empty text when the path has
    // no slash at all.
    EXPECT_EQ(remembered_folder(u"/m.stl"), u"/");
    EXPECT_EQ(remembered_folder(u"m.stl"), u"");
}

TEST(SaveFormats, FiltersAndFailureText)
{
    EXPECT_STREQ(save_format_info(SaveFormat::stl_ascii).filter, "STL Files (*.stl *.STL)");
    EXPECT_STREQ(save_format_info(SaveFormat::iges).filter, "IGES Files (*.igs *.IGS)");
    EXPECT_EQ(kSaveFailedMessage, u"[ ファイル保存中 ... ]\n\n   > \"ファイルの保存に失敗しました。");
}

} // namespace

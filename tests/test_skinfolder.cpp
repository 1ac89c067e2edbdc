// Skin folders: the built-in skin as a folder, a good folder given to a strip at 1x and 2x, and
// each kind of bad file, which raises EInvalidGraphic naming the file and leaves the strip as
// it was.
#include "Assets.h"
#include "DemoStrip.h"
#include <nimbtabs/Skin.h>
#include <nimbtabs/platform/ImageCodecs.h>
#include <nimbtabs/platform/Png.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <sys/stat.h>

using namespace nimb;

namespace fs = std::filesystem;

namespace {

// A copy of the default skin folder in a fresh temporary folder.
class SkinFolder : public testing::Test {
  protected:
    // The process id and the test's name go into the folder's name, so tests running side by side
    // in several processes do not share files. The table tests also call this by hand, to get a
    // fresh copy for each row.
    void SetUp() override {
        Dir = fs::temp_directory_path() /
              ("nimb-skin-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed before TearDown may have left a folder of this name. Clearing it
        // matters because copy_file fails on a file that already exists. Removing a folder that is
        // not there is no error.
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        for (const auto& E : fs::directory_iterator(AssetPath("skin/default")))
            fs::copy_file(E.path(), Dir / E.path().filename());
    }
    void TearDown() override { fs::remove_all(Dir); }

  public:
    // Public, because the rows' lambdas call Path and Write through a SkinFolder&, and a derived
    // test class may not reach protected members through a reference to its base.
    std::string Path(const std::string& Name) const { return (Dir / Name).string(); }
    // Replaces the whole file, and binary mode keeps line ends as given. The stream is a
    // temporary, so it is flushed and closed when the statement ends, before a test reads the
    // folder.
    void Write(const std::string& Name, const std::string& Text) const {
        std::ofstream(Path(Name), std::ios::binary) << Text;
    }
    fs::path Dir;
};

} // namespace

TEST_F(SkinFolder, BuiltInFolderMatchesTheSheetsTheFormStores) {
    std::shared_ptr<const TSkin> Skin = BuiltInSkin();
    // Stops the test here if there is no 2x set, since the loop below dereferences every Sheets2x
    // entry.
    ASSERT_TRUE(Skin->Has2x());
    auto Strip = MakeDemoStrip();
    // Indexed by the same K as Sheets1x, so the order here must be that of TSkinSheetKind and
    // there must be an entry for each K below SkinSheetCount.
    const TBitmap* Stored[] = {Strip->TabsBitmap(), Strip->ButtonsBitmap(), Strip->BottomBitmap(),
                               Strip->ScrollBottomBitmap(), Strip->AddButtonBitmap()};
    for (int K = 0; K < SkinSheetCount; ++K) {
        const TBitmap& One = *Skin->Sheets1x[K];
        const TBitmap& Two = *Skin->Sheets2x[K];
        SCOPED_TRACE(SkinSheetName(TSkinSheetKind(K)));
        // The sizes are asserted, not just expected, because the pixel loop below uses one
        // bitmap's bounds to read both.
        ASSERT_EQ(One.Width(), Stored[K]->Width());
        ASSERT_EQ(One.Height(), Stored[K]->Height());
        for (int32_t Y = 0; Y < One.Height(); ++Y)
            for (int32_t X = 0; X < One.Width(); ++X)
                ASSERT_EQ(One.Pixel(X, Y), Stored[K]->Pixel(X, Y)) << X << "," << Y;
        EXPECT_EQ(Two.Width(), 2 * One.Width());
        EXPECT_EQ(Two.Height(), 2 * One.Height());
    }
    // The band's rows are exact at 2x: each 1x row is two rows of the same colour.
    const TBitmap& Band1 = *Skin->Sheets1x[skBottom];
    const TBitmap& Band2 = *Skin->Sheets2x[skBottom];
    // The ten rows halve to the band's five: Y = 0 and 1 compare with row 0, Y = 8 and 9 with row
    // 4. Column 1 at 2x likewise belongs to column 0 at 1x.
    for (int32_t Y = 0; Y < 10; ++Y)
        EXPECT_EQ(Band2.Pixel(1, Y), Band1.Pixel(0, Y / 2)) << "row " << Y;
    EXPECT_EQ(Skin->Settings.TabMargin, 7);
    EXPECT_EQ(Skin->Settings.AddButtonX, -5);
    // 5853252 is 0x595044. The low byte is red, so as written in skin.ini the colour is #445059.
    EXPECT_EQ(Skin->Settings.FontColor, TColor(5853252));
}

TEST_F(SkinFolder, GoodFolderGivesSheetsAndScaledSettings) {
    // Only skin.ini is replaced; the sheets stay those of the default skin. IconX is left out on
    // purpose, to check what a missing key gives.
    Write("skin.ini", "[Skin]\nTabMargin = 6\nTextY = 3\nAddButtonX = -4\nFontColor = #102030\n"
                      "ShadowColor = #000000\n");
    auto Strip = MakeDemoStrip();
    LoadSkin(Strip.get(), Dir.string());
    EXPECT_EQ(Strip->TabMargin(), 6);
    EXPECT_EQ(Strip->TextY(), 3);
    EXPECT_EQ(Strip->IconX(), 0); // not in the file: 0
    EXPECT_EQ(Strip->AddButtonX(), -4);
    // The file writes red first and TColor keeps red in the low byte, so #102030 becomes 0x302010.
    EXPECT_EQ(Strip->Font()->Color(), TColor(0x302010));
    EXPECT_EQ(Strip->TextShadowColor(), TColor(0));
    // The height comes from the sheet, not from skin.ini: tabs.png is 75 rows high and holds 3
    // frames, which gives 25.
    EXPECT_EQ(Strip->State().FTabHeight, 25);

    // At 2x the same folder gives its @2x sheets and doubled settings.
    auto Twice = MakeDemoStrip();
    // The scale is set before loading, so the load itself has to pick the sheets and multiply the
    // settings: margin 6 becomes 12 and the add button's -4 becomes -8.
    Twice->ChangeScale(2, 1);
    LoadSkin(Twice.get(), Dir.string());
    EXPECT_EQ(Twice->TabMargin(), 12);
    EXPECT_EQ(Twice->AddButtonX(), -8);
    EXPECT_EQ(Twice->State().FTabHeight, 50);
    EXPECT_EQ(Twice->State().FAddButtonWidth, 44);

    // Without the @2x set, the 1x sheets are scaled for 1.5.
    for (int K = 0; K < SkinSheetCount; ++K)
        fs::remove(Path(std::string(SkinSheetName(TSkinSheetKind(K))) + "@2x.png"));
    auto OneAndAHalf = MakeDemoStrip();
    // The scale is 3/2 and halves round up: the tab height 25 gives 37.5 and so 38, the band's 5
    // gives 7.5 and so 8, and the margin 6 gives exactly 9.
    OneAndAHalf->ChangeScale(3, 2);
    LoadSkin(OneAndAHalf.get(), Dir.string());
    EXPECT_EQ(OneAndAHalf->State().FTabHeight, 38);
    EXPECT_EQ(OneAndAHalf->State().FBottomHeight, 8);
    EXPECT_EQ(OneAndAHalf->TabMargin(), 9);
}

TEST_F(SkinFolder, BadFilesRaiseNamingTheFileAndLeaveTheStrip) {
    // One row too many: 76 is 3 * 25 + 1, so it does not divide into three frames.
    TBitmap Short;
    Short.SetSize(25, 76);
    TBitmap Thin;
    Thin.SetSize(1, 3);
    // The height is right for a 2x sheet, 2 * 75 = 150, but the width is 40 where 2 * 25 = 50 is
    // needed, so only the width can cause the error.
    TBitmap Half;
    Half.SetSize(40, 150);
    // Message is the start of the expected text. The PNG cut to 60 bytes still has its 8-byte
    // signature, so it fails in decoding and not as "Not a PNG file". Line numbers in skin.ini
    // count from 1 and include blank lines, and a repeated key is reported at its second line. The
    // TabMargin row's message has no line number, unlike the one for IconX.
    struct {
        const char* Name;
        std::function<void(SkinFolder&)> Spoil;
        const char* Message;
    } Rows[] = {
        {"missing sheet", [](SkinFolder& F) { fs::remove(F.Path("tabs.png")); },
         "tabs.png: missing"},
        {"not a PNG", [](SkinFolder& F) { F.Write("buttons.png", "BM not a png"); },
         "buttons.png: Not a PNG file"},
        {"truncated PNG", [](SkinFolder& F) { fs::resize_file(F.Path("addbutton.png"), 60); },
         "addbutton.png: PNG image cannot be decoded"},
        {"frames", [&](SkinFolder& F) { SavePngFile(Short, F.Path("tabs.png")); },
         "tabs.png: height 76 is not a multiple of its 3 frames"},
        {"thumb shorter than band",
         [&](SkinFolder& F) { SavePngFile(Thin, F.Path("scrollbottom.png")); },
         "scrollbottom.png: height 3 is less than the band's 5"},
        {"2x size", [&](SkinFolder& F) { SavePngFile(Half, F.Path("tabs@2x.png")); },
         "tabs@2x.png: size 40 x 150 is not twice tabs.png's 25 x 75"},
        {"2x set incomplete", [](SkinFolder& F) { fs::remove(F.Path("bottom@2x.png")); },
         "bottom@2x.png: missing"},
        {"no skin.ini", [](SkinFolder& F) { fs::remove(F.Path("skin.ini")); }, "skin.ini: missing"},
        {"unknown key", [](SkinFolder& F) { F.Write("skin.ini", "TabMargn = 7\n"); },
         "skin.ini: line 1: unknown setting 'TabMargn'"},
        {"not an integer", [](SkinFolder& F) { F.Write("skin.ini", "\nTextY = two\n"); },
         "skin.ini: line 2: TextY 'two' is not an integer"},
        {"out of range", [](SkinFolder& F) { F.Write("skin.ini", "IconX = 9999\n"); },
         "skin.ini: line 1: IconX 9999 is out of range"},
        {"margin beyond sheet", [](SkinFolder& F) { F.Write("skin.ini", "TabMargin = 13\n"); },
         "skin.ini: TabMargin 13 is out of range"},
        {"bad colour", [](SkinFolder& F) { F.Write("skin.ini", "FontColor = red\n"); },
         "skin.ini: line 1: FontColor 'red' is not a colour"},
        {"no equals sign", [](SkinFolder& F) { F.Write("skin.ini", "TabMargin 7\n"); },
         "skin.ini: line 1: expected 'Key = Value'"},
        {"twice", [](SkinFolder& F) { F.Write("skin.ini", "TextY = 1\nTextY = 2\n"); },
         "skin.ini: line 2: TextY is set twice"},
        {"unreadable 2x sheet",
         [](SkinFolder& F) {
             // The file has to go first, as create_directory does not replace it. The name then
             // exists but cannot be read as a file, which must be told apart from a missing sheet.
             fs::remove(F.Path("tabs@2x.png"));
             fs::create_directory(F.Path("tabs@2x.png"));
         },
         "tabs@2x.png: Cannot read file"},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        // Each row starts from an untouched copy, so one row's damage cannot cause the next row's
        // error. The framework's own TearDown removes the last copy.
        TearDown();
        SetUp();
        Row.Spoil(*this);
        auto Strip = MakeDemoStrip();
        try {
            LoadSkin(Strip.get(), Dir.string());
            // This failure does not end the test, so the checks below and the remaining rows still
            // run.
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGraphic& E) {
            // Searching backwards from position 0 can only match at the start, so this tests for a
            // prefix. Text after the prefix is allowed.
            EXPECT_EQ(E.Message().rfind(Row.Message, 0), 0u) << E.Message();
        }
        // These are the demo strip's values before the load. A sheet or setting applied before the
        // error was found would show here, and a count of 0 shows that no repaint was asked for
        // either.
        EXPECT_EQ(Strip->TabMargin(), 7);
        EXPECT_EQ(Strip->TabsBitmap()->Height(), 75);
        EXPECT_EQ(Strip->TextShadowColor(), TColor(clWhite));
        EXPECT_EQ(Strip->Invalidations, 0);
    }
    // A null strip is a mistake of the caller, not of the folder, and so raises a different
    // exception from the bad files above.
    EXPECT_THROW(LoadSkin(nullptr, Dir.string()), EInvalidOperation);
    auto Strip = MakeDemoStrip();
    EXPECT_THROW(LoadSkin(Strip.get(), Path("no-such-folder")), EInvalidGraphic);
}

// A skin folder from elsewhere is untrusted: an entry that is no regular file (a link to a
// device that never ends, a FIFO with no writer, a folder) or that is larger than any sheet is
// refused at once, naming the file, where reading it would hang or fill the memory.
TEST_F(SkinFolder, EntriesThatAreNoFilesOrTooLargeAreRefusedAtOnce) {
    // File and Says are matched separately against the reported problems. The sparse file is made
    // by resizing, so it takes hardly any disk space, and MaxFileBytes + 1 is the smallest size
    // over the limit.
    struct {
        const char* Name;
        std::function<void(SkinFolder&)> Spoil;
        const char* File;
        const char* Says;
    } Rows[] = {
        {"a sheet linked to /dev/zero",
         [](SkinFolder& F) {
             // A device such as /dev/zero reports a size of 0 though reading it never ends, so a
             // check of the size alone would let it through. The type has to be that of the link's
             // target.
             fs::remove(F.Path("tabs.png"));
             fs::create_symlink("/dev/zero", F.Path("tabs.png"));
         },
         "tabs.png", "not a regular file"},
        {"skin.ini linked to /dev/urandom",
         [](SkinFolder& F) {
             fs::remove(F.Path("skin.ini"));
             fs::create_symlink("/dev/urandom", F.Path("skin.ini"));
         },
         "skin.ini", "not a regular file"},
        {"a FIFO",
         [](SkinFolder& F) {
             fs::remove(F.Path("buttons.png"));
             // Opening a FIFO for reading normally blocks until a writer opens it, so the type has
             // to be found out without such an open. A failed ASSERT here leaves only the lambda,
             // not the test.
             ASSERT_EQ(::mkfifo(F.Path("buttons.png").c_str(), 0600), 0);
         },
         "buttons.png", "not a regular file"},
        {"a folder named tabs.png",
         [](SkinFolder& F) {
             fs::remove(F.Path("tabs.png"));
             fs::create_directory(F.Path("tabs.png"));
         },
         "tabs.png", "not a regular file"},
        {"a sparse file over the cap",
         [](SkinFolder& F) { fs::resize_file(F.Path("bottom.png"), MaxFileBytes + 1); },
         "bottom.png", "more than the 64 MiB"},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        TearDown();
        SetUp();
        Row.Spoil(*this);
        std::vector<TSkinProblem> Problems;
        EXPECT_EQ(ReadSkin(Dir.string(), Problems), nullptr);
        bool Named = false;
        // Looks through the whole list, since the spoiled file need not be the first or only
        // problem. One entry must carry both the name and the text.
        for (const TSkinProblem& P : Problems)
            Named = Named || (P.File == Row.File && P.Problem.find(Row.Says) != std::string::npos);
        EXPECT_TRUE(Named) << (Problems.empty() ? std::string("no problem")
                                                : Problems[0].File + ": " + Problems[0].Problem);
        auto Strip = MakeDemoStrip();
        EXPECT_THROW(LoadSkin(Strip.get(), Dir.string()), EInvalidGraphic);
        EXPECT_EQ(Strip->TabMargin(), 7);
    }
}

// The mark must be skipped before the section line is parsed, and the CR dropped from each value,
// or "9\r" would not be an integer. The note between the two keys must not stop the reading.
TEST_F(SkinFolder, SkinIniFromAWindowsEditorIsRead) {
    // A byte order mark and CR LF line ends, as Notepad saves UTF-8.
    Write("skin.ini", "\xEF\xBB\xBF[Skin]\r\nTabMargin = 9\r\n; a note\r\nTextY = 6\r\n");
    std::vector<TSkinProblem> Problems;
    std::shared_ptr<const TSkin> Skin = ReadSkin(Dir.string(), Problems);
    // Problems[0] is evaluated only when the assertion fails; a null skin is expected to come with
    // at least one problem.
    ASSERT_NE(Skin, nullptr) << Problems[0].File << ": " << Problems[0].Problem;
    EXPECT_EQ(Skin->Settings.TabMargin, 9);
    EXPECT_EQ(Skin->Settings.TextY, 6);
}

TEST_F(SkinFolder, EveryProblemIsReported) {
    fs::remove(Path("tabs.png"));
    Write("skin.ini", "Foo = 1\nTextY = x\n");
    std::vector<TSkinProblem> Problems;
    EXPECT_EQ(ReadSkin(Dir.string(), Problems), nullptr);
    ASSERT_EQ(Problems.size(), 3u); // tabs.png and two lines of skin.ini
    EXPECT_EQ(Problems[0].File, "tabs.png");
}

// Sheets put in each other's files, and sheets of a wrong size: each problem names the file
// that is wrong, never its good @2x partner nor a good sheet it is measured against.
TEST_F(SkinFolder, ABrokenFolderNamesTheRightFiles) {
    // Goes through a third name, because renaming A straight onto B would replace B and lose it.
    // The @2x partners stay where they are, so they no longer match the swapped 1x sheets.
    auto Swap = [](SkinFolder& F, const char* A, const char* B) {
        fs::rename(F.Path(A), F.Path("swap"));
        fs::rename(F.Path(B), F.Path(A));
        fs::rename(F.Path("swap"), F.Path(B));
    };
    TBitmap Short, Wide, Tall;
    Short.SetSize(25, 76);
    Wide.SetSize(30, 90);
    Tall.SetSize(31, 90);
    TBitmap Low; // three frames of 20 rows
    // Each face is 20 rows high against the tab faces' 25, while the width stays 25.
    Low.SetSize(25, 60);
    struct {
        const char* Name;
        std::function<void(SkinFolder&)> Spoil;
        // Compared as a whole, so a good file that is named fails the row just as a bad one left
        // out does. Several problems with one file count once.
        std::set<std::string> Files;
    } Rows[] = {
        {"tabs and add button swapped",
         [&](SkinFolder& F) { Swap(F, "tabs.png", "addbutton.png"); },
         {"tabs.png", "addbutton.png"}},
        {"close and add buttons swapped",
         [&](SkinFolder& F) { Swap(F, "buttons.png", "addbutton.png"); },
         {"buttons.png", "addbutton.png"}},
        {"tab list and add button swapped",
         [&](SkinFolder& F) { Swap(F, "tablist.png", "addbutton.png"); },
         {"tablist.png", "addbutton.png"}},
        {"tabs and band swapped",
         [&](SkinFolder& F) { Swap(F, "tabs.png", "bottom.png"); },
         {"tabs.png", "bottom.png"}},
        {"a 1x sheet of broken frames",
         [&](SkinFolder& F) { SavePngFile(Short, F.Path("tabs.png")); },
         {"tabs.png"}},
        {"a 1x sheet of another size",
         [&](SkinFolder& F) { SavePngFile(Wide, F.Path("tabs.png")); },
         {"tabs@2x.png"}},
        {"a close button taller than the tabs, 1x only",
         [&](SkinFolder& F) {
             // With the 2x set gone, the tall sheet is measured against the 1x tabs and not also
             // against a 2x partner of its own.
             for (int K = 0; K < SkinSheetCount; ++K)
                 fs::remove(F.Path(std::string(SkinSheetName(TSkinSheetKind(K))) + "@2x.png"));
             // The tab list is not among the sheets the loop goes through, so its 2x file is
             // removed by name.
             fs::remove(F.Path("tablist@2x.png"));
             SavePngFile(Tall, F.Path("buttons.png"));
         },
         {"buttons.png"}},
        {"side-tab faces lower than the tab faces",
         [&](SkinFolder& F) { SavePngFile(Low, F.Path("sidetabs.png")); },
         {"sidetabs.png"}},
        {"side-tab faces at 2x without their 1x sheet",
         [&](SkinFolder& F) { fs::remove(F.Path("sidetabs.png")); },
         {"sidetabs.png"}},
        {"a tab list without its 2x sheet",
         [&](SkinFolder& F) { fs::remove(F.Path("tablist@2x.png")); },
         {"tablist@2x.png"}},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        TearDown();
        SetUp();
        Row.Spoil(*this);
        std::vector<TSkinProblem> Problems;
        EXPECT_EQ(ReadSkin(Dir.string(), Problems), nullptr);
        std::set<std::string> Files;
        for (const TSkinProblem& P : Problems)
            Files.insert(P.File);
        EXPECT_EQ(Files, Row.Files)
            << (Problems.empty() ? std::string("no problem")
                                 : Problems[0].File + ": " + Problems[0].Problem);
    }
}

// Side-tab faces are optional: the default skin draws them at 1x and 2x, as high as its tab
// faces; a folder without them gives a strip none, and its column draws the tab faces.
TEST_F(SkinFolder, SideTabFacesAreOptional) {
    std::shared_ptr<const TSkin> Default = ReadSkin("default");
    // Asserted because both pointers are dereferenced below.
    ASSERT_TRUE(Default->SideTabs1x && Default->SideTabs2x);
    EXPECT_EQ(Default->SideTabs1x->Height(), Default->Sheets1x[skTabs]->Height());
    EXPECT_EQ(Default->SideTabs2x->Height(), 2 * Default->SideTabs1x->Height());
    auto Strip = MakeDemoStrip();
    LoadSkin(Strip.get(), Dir.string());
    EXPECT_FALSE(Strip->SideTabsBitmap()->Empty());
    // Both files go together, since a 2x sheet without its 1x sheet is a problem and not a skin
    // without side-tab faces.
    fs::remove(Path("sidetabs.png"));
    fs::remove(Path("sidetabs@2x.png"));
    std::vector<TSkinProblem> Problems;
    ASSERT_NE(ReadSkin(Dir.string(), Problems), nullptr);
    // Loads into the same strip that already had side-tab faces, so the second load has to clear
    // what the first one set, not merely skip the missing sheet.
    LoadSkin(Strip.get(), Dir.string());
    Strip->SetTabPosition(tpLeft);
    EXPECT_TRUE(Strip->SideTabsBitmap()->Empty());
}

// The user's whole path through replacing and saving, with real clicks where
// the window takes them: open a movie, select a resource, replace it on the
// edit page, see the preview, save, open the saved movie.
#include "edit_save_fixture.h"

#include "appcore/app_profile.h"
#include "app/shell/open_path.h"
#include "appui/message_box.h"
#include "appui/wx_text.h"
#include "browser/core/pending_edits.h"
#include "browser/pane/info_pages.h"
#include "browser/pane/info_sheet.h"
#include "browser/pane/page_edit_image.h"
#include "browser/pane/page_edit_text.h"
#include "browser/pane/resource_bar.h"
#include "explorer/core/file_list_model.h"
#include "explorer/pane/explorer_list.h"
#include "explorer/pane/shell_bar.h"
#include "modal_helpers.h"
#include "model/render/character_render.h"
#include "model/shape/shape.h"
#include "modify/engine/static_text_layout.h"
#include "modify/shapeedit/edit_document.h"
#include "shape_editor_driver.h"
#include "preview/pane/child_view.h"
#include "preview/pane/player_view.h"
#include "browser/core/info_list.h"
#include "controls/thumbnail_list.h"
#include "support/bitmap_records.h"
#include "support/bmp_builder.h"
#include "support/image_files.h"
#include "support/movie_kit/movie_kit.h"
#include "swf/codec/sound_format_chunk.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/record_reader.h"
#include "swf/records/sound_records.h"
#include "ui_actions.h"
#include "util/file_io.h"
#include "util/utf.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::CopyRecords;
using test::RecordCopy;

// What two movies are compared by. The bodies are left out, so a change that keeps the length goes
// unseen here; tests that need more compare bytes. The defaulted equality covers the three fields
// and also provides the != used below.
struct Listed {
    uint16_t code;
    uint16_t id;
    uint32_t length;
    friend bool operator==(const Listed&, const Listed&) = default;
};

// Parses the file from the disk on its own, apart from what the window has open. A movie that
// cannot be parsed gives an empty list, which callers notice by its size.
std::vector<Listed> ListDefinitions(const std::string& path)
{
    CMySWFParse movie;
    movie.SetSourcePath(path);
    if (!movie.ParseFile(path, false)) return {};
    std::vector<Listed> list;
    // The values are copied out because the tags belong to the parser, which ends with this
    // function. Records nested inside a sprite are not listed, only the sprite itself.
    for (const CSWFTag* record : movie.GetRoot()->Children())
        list.push_back({record->tagCode, record->characterId, record->recordLength});
    return list;
}

// The caller has to keep the returned parser for as long as it uses a tag found through
// Definition, since the tag lives inside it. A failed parse is reported, and the parser is
// returned all the same.
std::unique_ptr<CMySWFParse> ParsedMovie(const std::string& path)
{
    auto movie = std::make_unique<CMySWFParse>();
    movie->SetSourcePath(path);
    EXPECT_TRUE(movie->ParseFile(path, false)) << path;
    return movie;
}

// Null both when the movie has no root and when the id is not found, so callers check once. The
// tag stays the property of the movie.
const CSWFTag* Definition(const CMySWFParse& movie, uint16_t id)
{
    return movie.GetRoot() ? movie.GetRoot()->FindById(id, false) : nullptr;
}

// The body starts with the sound's two-byte id and has no record header in front.
kvx::DefineSoundRecord DecodeSound(std::span<const uint8_t> body)
{
    kvx::RecordReader in(body);
    return kvx::ReadDefineSound(in);
}

// The body of the first DefineSound; empty when none.
std::vector<uint8_t> FirstSoundBody(const std::vector<RecordCopy>& records)
{
    for (const RecordCopy& record : records)
        if (record.code == 14) return record.body;
    return {};
}

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    ReadFileBytes(path, bytes, 1 << 26);
    return bytes;
}

// A test calls Build first and then Open or OpenFile, which fill in the pane and the tree that the
// item helpers work on. Real clicks are used where the window takes them; file dialogs are
// replaced by chooser functions.
class ReplaceAndSaveTest : public test::EditSaveFrameTest {
protected:
    // Copies a shared movie into the scratch folder and opens it there.
    std::string Open(const std::string& name)
    {
        // The tests save over what they open, so they work on a copy and the shared movie stays as
        // the reference to compare with.
        const fs::path copy = scratch / name;
        fs::copy_file(test::FixturesDir() / "swf" / name, copy, fs::copy_options::overwrite_existing);
        return OpenFile(copy.string());
    }
    // Goes through the explorer as a user would, then lets the queued events finish before it
    // takes the pointers. The tree has to report the very path passed in, because later waits
    // compare paths as text.
    std::string OpenFile(const std::string& path)
    {
        EXPECT_TRUE(OpenPathInExplorer(wxString::FromUTF8(path)));
        test::PumpEvents();
        pane = frame->GetResourcePane();
        tree = pane->GetResourceTree();
        EXPECT_EQ(tree->GetCurrentPath(), path);
        return path;
    }
    TreeItemId FirstIn(TreeCategory category) const
    {
        // With at(), an empty category throws and fails the test instead of reading past the end.
        return tree->GetChildren(tree->GetCategoryItem(category)).at(0);
    }
    // A real click on the item's text.
    void ClickItem(TreeItemId item) { test::ClickTreeItem(*pane, item); }
    // Edit from the pane's menu.
    void Edit()
    {
        // The command goes straight to the pane's handler, so no popup menu has to be opened and
        // closed.
        wxCommandEvent edit(wxEVT_MENU, CResourceBar::kEdit);
        pane->GetEventHandler()->ProcessEvent(edit);
        test::PumpEvents();
    }
    void ClickAndEdit(TreeItemId item)
    {
        ClickItem(item);
        Edit();
    }
    // A real click on the image page's browse button, choosing the file.
    void BrowseTo(const std::string& file)
    {
        auto* page = static_cast<CPageEditImage*>(pane->GetImagePage());
        // Set before the click, because the click asks for the file at once. The path is captured
        // by value, as the page keeps the function after this helper has returned.
        page->SetFileChooser([file](const wxString&) { return wxString::FromUTF8(file); });
        wxWindow* browse = page->FindWindow(CPageEditImage::kBrowseId);
        // A simulated click reaches whatever is on the screen at that point, so a hidden button
        // would send it to some other window.
        ASSERT_TRUE(browse && browse->IsShownOnScreen());
        test::ClickAt(*browse, wxPoint(browse->GetSize().x / 2, browse->GetSize().y / 2));
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (scratch / name).string();
        // Binary mode keeps line ends and zero bytes as given. The temporary stream closes at the
        // end of the statement, so the file is complete before its path is used.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Compared with an edit's temporary movie, this tells whether the preview shows the
    // replacement or still the opened file.
    wxString PlayedMovie() const { return frame->GetChildView()->Player()->MoviePath(); }
    // Runs the event loop until `done`, for a bounded number of rounds.
    template <typename Done>
    void PumpUntil(Done done)
    {
        // At most 600 rounds of 10 ms, some six seconds plus the time spent on events. Running out
        // is not reported here, so callers check the condition again afterwards.
        for (int i = 0; i < 600 && !done(); ++i) {
            wxMilliSleep(10);
            wxTheApp->Yield();
        }
    }

    // Both pointers are null until OpenFile has run, and the frame's windows own what they point
    // to.
    CResourceBar* pane = nullptr;
    kvx::CResourceTree* tree = nullptr;
};

TEST_F(ReplaceAndSaveTest, ImageAndSvgShape_ReplacedPreviewedAndSavedAs_TheNewMovieHoldsThemAndAllElse)
{
    Build();
    const std::string original = Open("dojox__hfp.swf");
    const std::vector<Listed> before = ListDefinitions(original);
    // The ids are kept as plain numbers because the tags go away when the saved movie takes the
    // place of this one.
    const uint16_t imageId = std::get<CSWFTag*>(tree->GetItemData(FirstIn(TreeCategory::Image)))->characterId;
    const uint16_t shapeId = std::get<CSWFTag*>(tree->GetItemData(FirstIn(TreeCategory::Shape)))->characterId;

    // Edit with the category's first thumbnail clicked edits that image.
    const TreeItemId image = FirstIn(TreeCategory::Image);
    // Selecting the category, not an item, brings up the thumbnails in the view.
    ClickItem(tree->GetCategoryItem(TreeCategory::Image));
    ThumbnailList* thumbnails = frame->GetChildView()->GetThumbnailList();
    ASSERT_TRUE(thumbnails->IsShownOnScreen());
    test::ClickAt(*thumbnails, thumbnails->Grid().GetItemRect(0).GetTopLeft() + wxPoint(48, 48));
    // Checks that the click hit the first thumbnail, since Edit works on the selected one.
    ASSERT_EQ(thumbnails->Grid().Selection(), std::vector<int>{0});
    Edit();
    // Edit moves the tree from the category to the image behind the thumbnail.
    EXPECT_EQ(tree->GetSelection(), image);
    ASSERT_TRUE(pane->IsEditPageShown());
    const auto png = test::ImageFixture("rgb-16.png");
    BrowseTo(Write("new.png", std::string(png.begin(), png.end())));
    ASSERT_TRUE(messages.empty()) << messages[0];
    ASSERT_NE(tree->pendingEdits.Lookup(image), nullptr);
    // The preview plays the small movie made for this edit, not the file that is open.
    EXPECT_EQ(PlayedMovie(), wxString::FromUTF8(tree->pendingEdits.Lookup(image)->tempMovie));
    // The mark is looked up at the root, although the edit was made on an item further down.
    EXPECT_TRUE(kvx::IsMarked(*tree, tree->GetRootItem()));

    const TreeItemId shape = FirstIn(TreeCategory::Shape);
    ClickAndEdit(shape);
    // Edit on a shape opens the shape editor, which imports the drawing.
    test::ImportIntoShapeEditor(*frame, Write("new.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='30'>"
                              "<circle cx='15' cy='15' r='10' fill='#0000ff'/></svg>"));
    ASSERT_TRUE(messages.empty()) << messages[0];
    // The shape's edit joins the image's and does not take its place.
    EXPECT_EQ(tree->pendingEdits.GetCount(), 2u);
    // The title marks the movie as modified.
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(frame->GetTitle().StartsWith("*dojox__hfp.swf - ")) << frame->GetTitle();
    test::SaveScreenshot("replace-and-save-pending.png");

    const std::string saved = (scratch / "saved.swf").string();
    // Stands in for the save dialog and checks what it would be offered: the folder of the open
    // movie and its name without the extension.
    frame->SetSavePathChooser([&](const wxString& folder, const wxString& name) {
        EXPECT_EQ(folder, wxString::FromUTF8(scratch.path().string()));
        EXPECT_EQ(name, "dojox__hfp");
        return wxString::FromUTF8(saved);
    });
    wxCommandEvent saveAs(wxEVT_MENU, CMainFrame::kSaveAsMenuId);
    frame->GetEventHandler()->ProcessEvent(saveAs);
    // The file is written and the edits are dropped before the command returns, while opening the
    // new file is left for later. That is why the open is still pending here and the events have
    // to be pumped.
    EXPECT_EQ(tree->pendingEdits.GetCount(), 0u) << "the edits went into the new file";
    EXPECT_TRUE(frame->IsOpenPending());
    PumpUntil([&] { return tree->GetCurrentPath() == saved; });
    ASSERT_EQ(tree->GetCurrentPath(), saved);
    // The title is brought up to date in idle handling, so one idle pass is run by hand before it
    // is read.
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(frame->GetTitle().StartsWith("saved.swf - ")) << frame->GetTitle();

    // Every record is there; the image and the shape are the new ones. The
    // shape keeps its own bitmap-filled drawing under the circle: the
    // bitmap, as the editor showed it, comes as a new image before it.
    std::vector<Listed> after = ListDefinitions(saved);
    ASSERT_EQ(after.size(), before.size() + 1);
    const auto added = std::find_if(after.begin(), after.end(), [&](const Listed& record) {
        // The new record is recognised by an id that the old movie did not use.
        return std::none_of(before.begin(), before.end(), [&](const Listed& old) { return old.id == record.id; });
    });
    ASSERT_NE(added, after.end());
    // Code 36 is DefineBitsLossless2, a lossless bitmap with an alpha channel.
    EXPECT_EQ(added->code, 36);
    // With the added record taken out, both lists line up again index by index, which the loop
    // below depends on.
    after.erase(added);
    std::vector<uint16_t> changed;
    // The order of the records has to be the same. A difference in code or length counts as a
    // change, except in sprites (code 39).
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].id, before[i].id);
        // A sprite placing the new shape is written again around it.
        if (after[i] != before[i] && after[i].code != 39) changed.push_back(after[i].id);
    }
    std::sort(changed.begin(), changed.end());
    // Sorted on both sides, so the test does not depend on which of the two ids is the smaller.
    EXPECT_EQ(changed, (std::vector<uint16_t>{std::min(imageId, shapeId), std::max(imageId, shapeId)}));
    // Save as writes elsewhere, so the opened file must still equal the shared one byte for byte.
    EXPECT_EQ(FileBytes(original), FileBytes((test::FixturesDir() / "swf" / "dojox__hfp.swf").string()));
}

// The drawing of the shape loaded from the movie, as one shape drawn at
// `size` pixels (scaled to fit its bounds, as thumbnails are).
std::unique_ptr<Bitmap32> DrawingPicture(const EditDocument& document, int size)
{
    // The flattened shape lives only inside the callback, and just the finished bitmap leaves it.
    // A document with nothing to draw gives null.
    return document.WithModel([&] {
        std::unique_ptr<zelShape> flat = document.FlattenAll();
        return flat ? RenderCharacterToBitmap(PixelRect{0, 0, size, size}, flat.get(), 0xFFFFFF) : nullptr;
    });
}

// The bounds are needed beside the picture: the picture is scaled to fit, so a drawing that had
// moved or grown as a whole would look the same in it. An empty document gives a default
// rectangle.
Rect DrawingBounds(const EditDocument& document)
{
    return document.WithModel([&] {
        std::unique_ptr<zelShape> flat = document.FlattenAll();
        return flat ? flat->bounds : Rect();
    });
}

TEST_F(ReplaceAndSaveTest, AShapeWithASquareDrawnOverIt_IsSavedAsTheEditorShowedIt)
{
    Build();
    Open("dojox__hfp.swf");
    const TreeItemId shape = FirstIn(TreeCategory::Shape);
    const uint16_t shapeId = std::get<CSWFTag*>(tree->GetItemData(shape))->characterId;
    ClickAndEdit(shape);
    ShapeEditWindow* editor = frame->GetChildView()->EditGraph();
    ASSERT_TRUE(editor && editor->IsShownOnScreen());
    // The shape's own drawing is the main shape of the frame and is not counted among the
    // characters. That is why the count after drawing the square is 1, not 2.
    ASSERT_NE(editor->Session().Document().FrameClip().MainShape(), nullptr);

    // A square drawn with the rectangle tool (item 5 of the tool list) in
    // the canvas's top-left corner, above the shape's own drawing.
    test::ClickShapeEditorGalleryItem(*editor, shapeedit_ids::kToolList, 5);
    const wxPoint top = editor->Canvas().GroupToClient(editor->Session().ClipRect().left,
                                                       editor->Session().ClipRect().top);
    // The square is dragged from 20 to 60, so a drawing that starts below 70 leaves at least ten
    // pixels between the two and they cannot overlap.
    ASSERT_GT(top.y, 70);
    test::DragFromTo(editor->Canvas(), wxPoint(20, 20), wxPoint(60, 60));
    test::PumpEvents();
    ASSERT_EQ(editor->Session().Document().FrameClip().GetCharacterCount(), 1u);
    // Picture and bounds are taken before the edit is finished, so they hold what the editor
    // showed at that moment.
    const std::unique_ptr<Bitmap32> shown = DrawingPicture(editor->Session().Document(), 120);
    ASSERT_TRUE(shown);
    const Rect shownBounds = DrawingBounds(editor->Session().Document());
    test::ClickShapeEditorButton(*editor, shapeedit_ids::kFinishEdit);
    ASSERT_TRUE(messages.empty()) << messages[0];
    // The editor's last error is printed when no edit was made, as that tells why finishing
    // failed.
    ASSERT_EQ(tree->pendingEdits.GetCount(), 1u) << editor->Session().LastError();

    const std::string saved = (scratch / "saved.swf").string();
    frame->SetSavePathChooser([&](const wxString&, const wxString&) { return wxString::FromUTF8(saved); });
    wxCommandEvent saveAs(wxEVT_MENU, CMainFrame::kSaveAsMenuId);
    frame->GetEventHandler()->ProcessEvent(saveAs);
    PumpUntil([&] { return tree->GetCurrentPath() == saved; });
    ASSERT_EQ(tree->GetCurrentPath(), saved);

    // The saved shape draws what the editor showed: its own drawing and the square.
    const std::unique_ptr<CMySWFParse> reopened = ParsedMovie(saved);
    const CSWFTag* savedShape = Definition(*reopened, shapeId);
    ASSERT_NE(savedShape, nullptr);
    // The saved record is loaded into a fresh edit document, so both pictures are flattened and
    // drawn in the same way and differ only by what was saved.
    EditDocument document;
    ASSERT_TRUE(document.LoadShapeRecord(*reopened, *savedShape));
    const std::unique_ptr<Bitmap32> drawn = DrawingPicture(document, 120);
    ASSERT_TRUE(drawn);
    // In the character's own place: where it is placed, nothing moves.
    const Rect savedBounds = DrawingBounds(document);
    // Coordinates are in twips, 20 to a pixel, so each side may be off by at most one pixel.
    for (const auto& [is, was] : {std::pair{savedBounds.left, shownBounds.left}, {savedBounds.top, shownBounds.top},
                                  {savedBounds.right, shownBounds.right}, {savedBounds.bottom, shownBounds.bottom}})
        EXPECT_NEAR(is, was, 20);
    // At 120 by 120 the picture has 14,400 pixels, so fewer than 288 of them, one in fifty, may
    // differ.
    size_t differing = 0;
    for (size_t i = 0; i < shown->pixels.size(); ++i)
        if (shown->pixels[i] != drawn->pixels[i]) ++differing;
    // Edges may round to other twips on the way through the movie.
    EXPECT_LT(differing, shown->pixels.size() / 50);
    test::SaveScreenshot("replace-and-save-drawn-square.png");
}

TEST_F(ReplaceAndSaveTest, EventSounds_ReplacedByWaveAndMp3Files_AreSavedAsTheFilesSoundAndAllElseIsKept)
{
    Build();
    // The generated bytes are kept to show at the end that the opened file was not touched.
    const std::vector<uint8_t> kit = test::kit::EventSounds();
    const std::string original = OpenFile(Write("sounds.swf", std::string(kit.begin(), kit.end())));
    const std::vector<RecordCopy> before = CopyRecords(original);

    // The kit's two sounds swap as files: the MP3 sound gets a WAVE file
    // of the PCM sound's samples (11,025 Hz), the PCM sound an MP3
    // file of the MP3 sound's frames (22,050 Hz). Each comes out as MP3 at
    // its file's rate and channels (the MP3's own frames), as long in
    // samples as its file.
    std::vector<const RecordCopy*> sounds;
    // The pointers lead into the list of copied records, which is not changed after this.
    for (const RecordCopy& record : before)
        if (record.code == 14) sounds.push_back(&record);
    ASSERT_EQ(sounds.size(), 2u);
    const kvx::DefineSoundRecord mp3Sound = DecodeSound(sounds[0]->body);
    const kvx::DefineSoundRecord pcmSound = DecodeSound(sounds[1]->body);
    // Format 2 is MP3 and 3 is uncompressed little-endian PCM. The swap below relies on the MP3
    // sound being the first of the two.
    ASSERT_EQ(mp3Sound.format.format, 2);
    ASSERT_EQ(pcmSound.format.format, 3);
    std::vector<uint8_t> wave;
    ASSERT_TRUE(BuildWav(CSoundFormatChunk(0, true, pcmSound.format.rate), wave, pcmSound.data));
    // The data of an MP3 sound starts with a two-byte seek value. Without those two bytes the rest
    // is a plain run of MP3 frames, which can be written out as a file.
    const std::span<const uint8_t> frames = std::span<const uint8_t>(mp3Sound.data).subspan(2);
    // In the expected formats the leading 2 is MP3 for both, and the number after it is the rate
    // code: 1 for 11,025 Hz, 2 for 22,050 Hz. The wave file must keep its exact sample count,
    // while the MP3 file may come out up to 1152 samples longer.
    const struct {
        uint16_t id;
        std::string file;
        kvx::SoundFormat format;
        uint32_t fewestSamples;
        uint32_t mostSamples;  // an MP3 file's last frame is padded
    } cases[] = {
        {mp3Sound.id, Write("new.wav", std::string(wave.begin(), wave.end())), {2, 1, true, false},
         pcmSound.sampleCount, pcmSound.sampleCount},
        {pcmSound.id, Write("new.mp3", std::string(frames.begin(), frames.end())), {2, 2, true, false},
         mp3Sound.sampleCount, mp3Sound.sampleCount + 1152},
    };
    // Holds each previewed body under the sound's id in the opened movie, so that the saved movie
    // can be compared with exactly what was previewed.
    std::map<uint16_t, std::vector<uint8_t>> previewed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The tree's order is not relied on: the item is found by the character id, and kNoItem is
        // left when none matches.
        TreeItemId item = kvx::kNoItem;
        for (TreeItemId sound : tree->GetChildren(tree->GetCategoryItem(TreeCategory::Sound)))
            if (std::get<CSWFTag*>(tree->GetItemData(sound))->characterId == c.id) item = sound;
        ASSERT_NE(item, kvx::kNoItem);
        ClickAndEdit(item);
        ASSERT_TRUE(pane->IsEditPageShown());
        BrowseTo(c.file);
        ASSERT_TRUE(messages.empty()) << messages[0];
        const kvx::EditSWFAndValue* edit = tree->pendingEdits.Lookup(item);
        ASSERT_NE(edit, nullptr);
        // The edit is labelled with the path of the chosen file.
        EXPECT_EQ(edit->displayText, kvx::FromWx(wxString::FromUTF8(c.file)));

        // Nothing is heard; the preview movie holds the new sound (under
        // the id it has there) and the General page shows it.
        std::vector<uint8_t> body = FirstSoundBody(CopyRecords(edit->tempMovie));
        // Guards the two bytes written next, and also catches a preview movie without any sound,
        // which gives an empty body.
        ASSERT_GE(body.size(), 2u);
        // The id is stored low byte first: 0x0102 becomes 02 01. With the opened movie's id in
        // place, the body is what the saved movie should contain.
        body[0] = uint8_t(c.id), body[1] = uint8_t(c.id >> 8);
        previewed[c.id] = body;
        const kvx::DefineSoundRecord sound = DecodeSound(previewed[c.id]);
        EXPECT_EQ(sound.format, c.format);
        EXPECT_GE(sound.sampleCount, c.fewestSamples);
        EXPECT_LE(sound.sampleCount, c.mostSamples);
        // The row is compared as a whole, name and number, so a page still showing the old sound's
        // count would fail.
        const auto& rows = frame->GetInfoSheet()->GetGeneralPage()->Model().Rows();
        EXPECT_NE(std::find(rows.begin(), rows.end(),
                            kvx::InfoListModel::Row{u"Sample Count", Utf8ToWideString(std::to_string(sound.sampleCount))}),
                  rows.end());
    }
    EXPECT_EQ(tree->pendingEdits.GetCount(), 2u);

    const std::string saved = (scratch / "sounds-saved.swf").string();
    frame->SetSavePathChooser([&](const wxString&, const wxString&) { return wxString::FromUTF8(saved); });
    wxCommandEvent saveAs(wxEVT_MENU, CMainFrame::kSaveAsMenuId);
    frame->GetEventHandler()->ProcessEvent(saveAs);
    PumpUntil([&] { return tree->GetCurrentPath() == saved; });
    ASSERT_EQ(tree->GetCurrentPath(), saved);

    // The two sounds are the previewed ones; every other record is byte for byte the same.
    const std::vector<RecordCopy> after = CopyRecords(saved);
    // Replacing must neither add nor remove a record; the loop pairs the records by index.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(after[i].code, before[i].code);
        ASSERT_EQ(after[i].id, before[i].id);
        // Looking up with at() makes a sound that was never previewed fail the test.
        if (after[i].code == 14) EXPECT_EQ(after[i].body, previewed.at(after[i].id));
        else EXPECT_EQ(after[i].bytes, before[i].bytes);
    }
    EXPECT_EQ(FileBytes(original), kit);
}

TEST_F(ReplaceAndSaveTest, SaveOverTheFile_AsksUnlessTurnedOff_FailuresLeaveItWhole_AndCloseAsks)
{
    Build();
    const std::string movie = Open("dojox__hfp.swf");
    const std::vector<uint8_t> original = FileBytes(movie);
    const TreeItemId image = FirstIn(TreeCategory::Image);
    ClickAndEdit(image);
    const auto png = test::ImageFixture("rgb-8.png");
    BrowseTo(Write("new.png", std::string(png.begin(), png.end())));
    ASSERT_EQ(tree->pendingEdits.GetCount(), 1u);

    // Ticked "Do not ask me again." and No: nothing written, no more questions.
    test::WhenModalShows([](wxDialog& box) {
        // The box is found by its class among the dialog's children. SetValue sends no event, so
        // the tick counts only if it is read when the dialog is answered.
        for (wxWindow* child : box.GetChildren())
            if (auto* check = dynamic_cast<wxCheckBox*>(child)) check->SetValue(true);
        test::ClickButton(box, wxID_NO);
    });
    // No means that the save did not happen, so the result is false, yet the tick is stored all
    // the same.
    EXPECT_FALSE(frame->OnSaveModifications());
    // The fallback is 1, so 0 shows that the entry was written.
    EXPECT_EQ(kvx::AppProfile().GetInt("Options\\General", "Overrite Warning", 1), 0);
    EXPECT_EQ(FileBytes(movie), original);

    // A replace step that fails keeps the file and the edits.
    frame->FileReplacer().verify = [](const std::string&) { return false; };
    // The check of the written file is made to fail here. With the question turned off, the single
    // message can only be the one about the failure, and it names the file.
    EXPECT_FALSE(frame->OnSaveModifications());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(wxString::FromUTF8(movie)), wxString::npos);
    EXPECT_EQ(FileBytes(movie), original);
    // The edit has to survive the failure, because the save further down is made from it.
    EXPECT_EQ(tree->pendingEdits.GetCount(), 1u);

    // Closing with the edits pending asks; Cancel keeps the window.
    answer = wxID_CANCEL;
    // Close returns false when the frame refuses to close.
    EXPECT_FALSE(frame->Close());
    test::PumpEvents();
    // A frame is destroyed a little later, from the event loop, so this is asked only after the
    // events have been pumped.
    EXPECT_FALSE(frame->IsBeingDeleted());
    EXPECT_EQ(messages.back(), "You have not saved your modifications. Save the changes now and proceed?");

    // Saved without a question, the file holds the new image.
    frame->FileReplacer() = kvx::MovieFileReplacer();
    // The replacer is back to its default, so its own check applies again. No dialog action is
    // armed, as the question is still turned off.
    EXPECT_TRUE(frame->OnSaveModifications());
    EXPECT_NE(FileBytes(movie), original);
    EXPECT_EQ(tree->pendingEdits.GetCount(), 0u);
    // The image was replaced in place: the number of records is that of the shared movie.
    EXPECT_EQ(ListDefinitions(movie).size(), ListDefinitions((test::FixturesDir() / "swf" / "dojox__hfp.swf").string()).size());

    // Save as with nothing pending copies the movie unchanged; to its own
    // path it reopens it and waits for nothing.
    const std::string copy = (scratch / "copy.swf").string();
    // The movie's own path comes last, because the checks on the pending open and on the current
    // path describe the state after that one.
    for (const std::string& target : {copy, movie}) {
        frame->SetSavePathChooser([target](const wxString&, const wxString&) { return wxString::FromUTF8(target); });
        frame->OnSaveAs();
    }
    EXPECT_EQ(FileBytes(copy), FileBytes(movie));
    EXPECT_FALSE(frame->IsOpenPending());
    EXPECT_EQ(tree->GetCurrentPath(), movie);
}

TEST_F(ReplaceAndSaveTest, ReplacedImage_PlaysWhole_AndTheGeneralPageShowsTheOpenedRecordWithTheNewSize)
{
    // A grey 19 x 24 picture with the id 7, after a shape.
    const test::ByteVector grey = test::ByteVector(19 * 24 * 4, 0x80);
    test::SwfFixtureBuilder builder;
    // Code 2 is DefineShape, with the id 1, no fills or lines and bounds of one pixel (20 twips).
    // Code 20 is DefineBitsLossless, where 5 means 32 bits a pixel. The shape in front keeps the
    // image from being the movie's first record.
    builder.Tag(2, test::Bytes().U16(1).Raw(test::RectBytes(0, 20, 0, 20)).U8(0).U8(0).U8(0).U8(0))
        .Tag(20, test::LosslessBody(7, 5, 19, 24, {}, grey))
        .ShowFrame()
        .End();
    const std::string movie = (scratch / "picture.swf").string();
    test::WriteFile(movie, builder.Fws());
    // A blue 120 x 80 one.
    test::BmpSpec bmp{.width = 120, .height = 80};
    // BMP stores blue first, so FF 00 00 is pure blue, the 0x0000FF counted on the screen later.
    for (int i = 0; i < 120 * 80; ++i) bmp.pixels.insert(bmp.pixels.end(), {0xFF, 0x00, 0x00});
    const std::vector<uint8_t> blue = test::BuildBmp(bmp);
    const std::string replacement = Write("blue.bmp", std::string(blue.begin(), blue.end()));

    Build();
    OpenFile(movie);
    const TreeItemId image = FirstIn(TreeCategory::Image);
    // The record as opened. Its offset is compared after the edit, to show that the page did not
    // switch to the record in the preview movie.
    const CSWFTag& opened = *std::get<CSWFTag*>(tree->GetItemData(image));
    ClickAndEdit(image);
    BrowseTo(replacement);
    ASSERT_TRUE(messages.empty()) << messages[0];
    ASSERT_NE(tree->pendingEdits.Lookup(image), nullptr);

    // Whole, though its edges may fall between pixels.
    constexpr int kWhole = 119 * 79;
    // 119 x 79 is 9,401 of the picture's 9,600 pixels, so one row and one column may be blended
    // with the background.
    EXPECT_GE(test::ScreenPixelsOf(*frame->GetChildView()->Player(), 0x0000FF), kWhole);
    test::SaveScreenshot("replaced-image-preview.png");
    // Finds a row by its first cell. The "(none)" makes a missing row readable in the failure
    // text, and the size check keeps r[1] within the row.
    const auto row = [&](const std::u16string& name) {
        for (const auto& r : frame->GetInfoSheet()->GetGeneralPage()->Model().Rows())
            if (r.size() > 1 && r[0] == name) return r[1];
        return std::u16string(u"(none)");
    };
    EXPECT_EQ(row(u"Tag ID"), u"7");
    EXPECT_EQ(row(u"Offset"), Utf8ToWideString(kvx::FormatSizeText(opened.recordOffset)));
    // The size is the new picture's; the old one measured 19 x 24.
    EXPECT_EQ(row(u"Bounds"), u"(0, 0)[120 x 80]");

    // Selected again, the item shows the same.
    ClickItem(tree->GetCategoryItem(TreeCategory::Image));
    // The category was selected in between, so this click is a real change of selection and fills
    // the view and the page afresh.
    ClickItem(image);
    EXPECT_GE(test::ScreenPixelsOf(*frame->GetChildView()->Player(), 0x0000FF), kWhole);
    EXPECT_EQ(row(u"Tag ID"), u"7");
}

TEST_F(ReplaceAndSaveTest, SavedWithCtrlS_TheExplorerListShowsTheFilesNewSizeAndTime)
{
    Build();
    // With the question on, the save would stop at a dialog that nothing here answers.
    kvx::AppProfile().SetInt("Options\\General", "Overrite Warning", 0);
    const fs::path copy = scratch / "dojox__hfp.swf";
    fs::copy_file(test::FixturesDir() / "swf" / "dojox__hfp.swf", copy);
    // A year old, so that the save's time shows.
    fs::last_write_time(copy, fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    // Opened only after the file's time was set back, so the list first shows the old time.
    const std::string movie = OpenFile(copy.string());
    const CExplorerList& list = *frame->GetShellBar()->GetFileList();
    const auto row = list.Model().Find("dojox__hfp.swf");
    ASSERT_TRUE(row);
    // Opening the movie has to select its row, which is compared again after the save.
    ASSERT_EQ(list.GetSelectedRow(), long(*row));
    // Copied now, because the save changes the text of this column.
    const wxString oldTime = list.GetItemText(long(*row), 3);

    ClickAndEdit(FirstIn(TreeCategory::Image));
    const auto png = test::ImageFixture("rgb-8.png");
    BrowseTo(Write("new.png", std::string(png.begin(), png.end())));
    ASSERT_EQ(tree->pendingEdits.GetCount(), 1u);
    // The simulated keys go to the window with the focus, so the tree gets it first and the events
    // are pumped until it has it.
    pane->GetTreeView()->SetFocus();
    test::PumpEvents(5);
    wxUIActionSimulator().Char('s', wxMOD_CONTROL);
    // The edits are dropped once the save has succeeded, so an empty list is the sign to wait for.
    PumpUntil([&] { return tree->pendingEdits.GetCount() == 0; });
    ASSERT_EQ(tree->pendingEdits.GetCount(), 0u);

    // The size and the time come from the system itself, with the time in whole seconds, as the
    // list's texts are made from them.
    struct stat written {};
    ASSERT_EQ(stat(movie.c_str(), &written), 0);
    const uint64_t size = uint64_t(written.st_size);
    const int64_t time = written.st_mtime;
    // The row is looked up again, as it may have moved in the list.
    const auto saved = list.Model().Find("dojox__hfp.swf");
    ASSERT_TRUE(saved);
    EXPECT_EQ(list.Model().Row(*saved).size, size);
    EXPECT_EQ(list.GetItemText(long(*saved), 1).utf8_string(), kvx::FileSizeText(size));
    EXPECT_EQ(list.GetItemText(long(*saved), 3).utf8_string(), kvx::FileDateText(time));
    // The old time lies 400 days back, so the two texts cannot agree by chance.
    EXPECT_NE(list.GetItemText(long(*saved), 3), oldTime);
    EXPECT_EQ(list.GetSelectedRow(), long(*saved));
    test::SaveScreenshot("explorer-row-after-save.png");
}

TEST_F(ReplaceAndSaveTest, StaticText_TypedOnTheTextPage_IsSavedIntoTheMovie)
{
    Build();
    kvx::AppProfile().SetInt("Options\\General", "Overrite Warning", 0);
    const std::string movie = Open("e2guardian__blockedflash.swf");
    TreeItemId text = kvx::kNoItem;
    for (TreeItemId item : tree->GetChildren(tree->GetCategoryItem(TreeCategory::Text))) {
        const CSWFTag* record = std::get<CSWFTag*>(tree->GetItemData(item));
        // Codes 11 and 33 are DefineText and DefineText2, the static texts. Other records of the
        // category are passed over.
        if (record->tagCode == 11 || record->tagCode == 33) {
            text = item;
            break;
        }
    }
    ASSERT_NE(text, kvx::kNoItem);
    ClickAndEdit(text);
    auto* page = static_cast<CPageEditText*>(pane->GetTextPage());
    ASSERT_TRUE(page->IsShownOnScreen());
    page->GetTextBox()->SetFocus();
    // With everything selected, the first key replaces the old text and the next two add to it.
    page->GetTextBox()->SelectAll();
    for (int key : {'n', 'e', 'w'}) test::PressKey(*page->GetTextBox(), key);
    // Both conditions are needed: the first letter alone may already have made an edit, while the
    // rest is still waiting to be applied.
    PumpUntil([&] { return tree->pendingEdits.GetCount() == 1 && !page->IsApplyPending(); });
    ASSERT_EQ(tree->pendingEdits.GetCount(), 1u) << (messages.empty() ? wxString() : messages[0]);
    // The one edit holds the whole word, so the later letters updated it and did not add edits of
    // their own.
    EXPECT_EQ(tree->pendingEdits.Records().back().text.text, "new");
    EXPECT_EQ(PlayedMovie(), wxString::FromUTF8(tree->pendingEdits.Lookup(text)->tempMovie));
    EXPECT_TRUE(frame->OnSaveModifications());
    EXPECT_EQ(tree->pendingEdits.GetCount(), 0u);
    // A file that could not be parsed would give an empty list, so this shows that the saved movie
    // can still be read.
    EXPECT_FALSE(ListDefinitions(movie).empty());
}

TEST_F(ReplaceAndSaveTest, StaticTextOfTwoLines_OneCharacterTyped_KeepsItsLinesSizeAndFont)
{
    Build();
    kvx::AppProfile().SetInt("Options\\General", "Overrite Warning", 0);
    const std::string movie = Open("e2guardian__blockedflash.swf");
    // Text 5 draws "content" over "blocked" at 61 pixels in an embedded font.
    TreeItemId text = kvx::kNoItem;
    for (TreeItemId item : tree->GetChildren(tree->GetCategoryItem(TreeCategory::Text)))
        if (std::get<CSWFTag*>(tree->GetItemData(item))->characterId == 5) text = item;
    ASSERT_NE(text, kvx::kNoItem);
    // Read before the edit and kept as the measure for the saved text.
    const kvx::StaticTextLayout before = kvx::ReadStaticTextLayout(*GetSwfParser(), *std::get<CSWFTag*>(tree->GetItemData(text)));
    ClickAndEdit(text);
    auto* page = static_cast<CPageEditText*>(pane->GetTextPage());
    ASSERT_TRUE(page->IsShownOnScreen());
    // The box separates the lines with a bare line feed, while the layout's own text, checked
    // after the save, has a carriage return as well.
    EXPECT_EQ(page->GetTextBox()->GetValue(), "content\nblocked");
    auto* size = static_cast<wxChoice*>(page->Control(CPageEditText::kSizeId));
    EXPECT_EQ(size->GetStringSelection(), "61");

    page->GetTextBox()->SetFocus();
    // At the end of the text the new character follows "blocked" and leaves the old letters where
    // they were.
    page->GetTextBox()->SetInsertionPointEnd();
    test::PumpEvents();
    wxUIActionSimulator keys;
    keys.Char('1', wxMOD_SHIFT);  // "!" on the test display's keyboard
    PumpUntil([&] { return tree->pendingEdits.GetCount() == 1 && !page->IsApplyPending(); });
    ASSERT_EQ(tree->pendingEdits.GetCount(), 1u) << (messages.empty() ? wxString() : messages[0]);
    EXPECT_TRUE(frame->OnSaveModifications());
    // Saving opens the movie again, so the test waits until that is over before it reads the file.
    PumpUntil([&] { return !frame->IsOpenPending(); });

    const std::unique_ptr<CMySWFParse> saved = ParsedMovie(movie);
    const CSWFTag* savedText = Definition(*saved, 5);
    ASSERT_NE(savedText, nullptr);
    const kvx::StaticTextLayout after = kvx::ReadStaticTextLayout(*saved, *savedText);
    EXPECT_EQ(after.Text(), u"content\r\nblocked!");
    ASSERT_EQ(after.lines.size(), before.lines.size());
    for (size_t line = 0; line < after.lines.size(); ++line) {
        EXPECT_EQ(after.lines[line].y, before.lines[line].y) << line;
        // The loop runs over the old letters, so the added one at the end of the last line is left
        // out. With at(), a line that lost a letter fails.
        for (size_t i = 0; i < before.lines[line].glyphs.size(); ++i) {
            const kvx::StaticTextGlyph& was = before.lines[line].glyphs[i];
            const kvx::StaticTextGlyph& is = after.lines[line].glyphs.at(i);
            EXPECT_EQ(is.x, was.x) << line << " " << i;
            // The index picks the letter's outline in its font, so an equal index keeps the
            // letter. The font id is not compared here, since the text may use another font record
            // now.
            EXPECT_EQ(is.index, was.index) << line << " " << i;
            EXPECT_EQ(is.style.height, was.style.height) << line << " " << i;
            EXPECT_EQ(is.style.color, was.style.color) << line << " " << i;
        }
    }
    // The "!" comes from the installed face, in a copy of the text's font.
    const kvx::StaticTextGlyph& mark = after.lines.back().glyphs.back();
    EXPECT_EQ(mark.style.height, before.lines.back().glyphs.back().style.height);
    EXPECT_NE(mark.style.fontId, before.lines.back().glyphs.back().style.fontId);
    // Code 75 is DefineFont3. The new id has to belong to a font that is really in the saved
    // movie.
    EXPECT_EQ(Definition(*saved, mark.style.fontId)->tagCode, 75);
}

// The category's thumbnails and the tree stay one: a label click on a
// selected thumbnail checks its item, a check in the tree marks the
// thumbnail, a double click selects the item.
TEST_F(ReplaceAndSaveTest, Thumbnails_FollowAndDriveTheTreesChecksAndSelection)
{
    Build();
    Open("media9__SlideShow.swf");
    ClickItem(tree->GetCategoryItem(TreeCategory::Sprite));
    ThumbnailList* thumbnails = frame->GetChildView()->GetThumbnailList();
    ASSERT_TRUE(thumbnails->IsShownOnScreen());
    // Two sprites are needed: one is checked from its thumbnail, the other from the tree.
    ASSERT_GE(thumbnails->GetItemCount(), 2);
    const ThumbnailGrid& grid = thumbnails->Grid();
    const TreeItemId first = FirstIn(TreeCategory::Sprite);
    const TreeItemId second = tree->GetChildren(tree->GetCategoryItem(TreeCategory::Sprite)).at(1);

    // The first click, on the picture, selects the thumbnail. Only then does the click on its
    // label change the check.
    test::ClickAt(*thumbnails, grid.GetItemRect(0).GetTopLeft() + wxPoint(48, 48));
    const wxRect label = grid.GetLabelRect(grid.GetItemRect(0), 0);
    test::ClickAt(*thumbnails, wxPoint(label.x + label.width / 2 + 6, label.y + label.height / 2));
    EXPECT_EQ(tree->GetCheckState(first), kvx::kChecked);
    // The mask looks at the check bit alone, so the selection, which also belongs to the state,
    // does not disturb the result.
    EXPECT_EQ(thumbnails->GetItemState(0) & 4u, 4u);

    // Set without any click: the thumbnail has to follow the tree by itself.
    tree->SetCheckState(second, kvx::kChecked);
    EXPECT_EQ(thumbnails->GetItemState(1) & 4u, 4u);
    // Unchecking the category unchecks the items in it, so both thumbnails lose their mark through
    // one call.
    tree->SetCheckState(tree->GetCategoryItem(TreeCategory::Sprite), kvx::kUnchecked);
    EXPECT_EQ(thumbnails->GetItemState(0) & 4u, 0u);
    EXPECT_EQ(thumbnails->GetItemState(1) & 4u, 0u);

    // The last argument makes it a double click. It moves the tree from the category to the second
    // sprite.
    test::ClickAt(*thumbnails, grid.GetItemRect(1).GetTopLeft() + wxPoint(48, 48), true);
    EXPECT_EQ(tree->GetSelection(), second);
    test::SaveScreenshot("thumbnails-double-clicked.png");
}

} // namespace

} // namespace kvx

// The search form: its layout and initial values, the enabling rule of "All Open Files", the
// Find command up to the choice of a search run, and Esc, which stops a running search.
// Entry points: TForm1::TForm1, TForm1::bFindClick. Tests: tests/plugins/FindCommandTest.cpp
#include "plugins/Unit1.h"

#include "plugins/QuillboxAPI.h"
#include "plugins/Unit1ControlNames.h"
#include "plugins/Unit1Messages.h"
#include "toolkit/Dialogs.h"

namespace {

// Builds the search window and carries a Find click as far as one of four search runs. The
// constructor nests the panels and fills them through the small creation helpers, all of which go
// through CreateControl. A click enters the busy state, checks the input, then picks open files or
// a folder, and regex or plain search. The busy and stopRequested flags link the click with Esc
// and the running search, and a scope object ends the busy state on every way out.
template <typename TControlClass>
TControlClass* CreateControl(TForm1& form, TWinControl& parent, const char* name) {
  // The form is the owner and frees the control with itself, so the raw pointers kept in the
  // fields are not deleted here. The parent only decides where the control appears.
  auto* control = new TControlClass(&form);
  control->SetName(name);
  control->SetParent(&parent);
  return control;
}

// The height matters for strips aligned to the top or bottom; alClient callers pass 0 because
// alignment then sets the size.
TPanel* CreateStrip(TForm1& form, TWinControl& parent, const char* name, TAlign align, int height) {
  auto* panel = CreateControl<TPanel>(form, parent, name);
  panel->SetBevelOuter(TPanelBevel::bvNone);
  panel->SetBounds(0, 0, parent.ClientRect().Width, height);
  panel->SetAlign(align);
  return panel;
}

TLabel* CreateLabel(TForm1& form, TWinControl& parent, const char* name, int left, int top,
                    const char* caption) {
  auto* label = CreateControl<TLabel>(form, parent, name);
  label->SetBounds(left, top, 0, 0);
  label->SetCaption(caption);
  return label;
}

template <typename TControlClass>
TControlClass* CreatePlaced(TForm1& form, TWinControl& parent, const char* name, TRect place,
                            const char* text) {
  auto* control = CreateControl<TControlClass>(form, parent, name);
  control->SetBounds(place.Left, place.Top, place.Width, place.Height);
  control->SetText(text);
  return control;
}

// Restores the idle state of the Find command (its step 8) when the command ends in any way.
class TIdleRestorer {
public:
  TIdleRestorer(TForm1& form, std::string findCaption, std::string formCaption, bool& busy)
      : form(form), findCaption(std::move(findCaption)), formCaption(std::move(formCaption)),
        busy(busy) {}
  // Runs on early returns and exceptions too. The warning label is left alone, so a warning stays
  // readable after the search until the next Find clears it.
  ~TIdleRestorer() {
    form.bFind->SetCaption(findCaption);
    form.SetCaption(formCaption);
    form.bFind->SetEnabled(true);
    busy = false;
  }
  // A copy would restore the form a second time, possibly in the middle of a search.
  TIdleRestorer(const TIdleRestorer&) = delete;
  TIdleRestorer& operator=(const TIdleRestorer&) = delete;

private:
  TForm1& form;
  std::string findCaption;
  std::string formCaption;
  // A reference to the form's private flag, which this class could not reach through form.
  bool& busy;
};

} // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {
  SetName(form1::Form1);
  SetCaption("File Find");
  SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
  SetBorderIcons(TBorderIcons{true, true, false});
  SetColor(clBtnFace);
  SetFont(TFont{"MS Shell Dlg 2", -11, false});
  SetBounds(0, 0, 353, 226);
  // Small enough for a corner of the screen, large enough for the fields, the check boxes in
  // one row, two lines of the Search box and Find below them.
  SetMinimumSize(270, 190);
  SetKeyPreview(true);
  SetOnKeyDown([this](TObject* sender, uint16_t& key) { FormKeyDown(sender, key); });
  // The close box during a search stops it as Esc does: a hidden window has no Esc to press.
  SetOnClose([this](TObject*) { RequestStop(); });
  // The bottom strip is placed first, so that Panel1 fills what is left above it.
  CreateBottomStrip();
  Panel1 = CreateStrip(*this, *this, form1::Panel1, TAlign::alClient, 0);
  CreateTopStrip();
  Panel3 = CreateStrip(*this, *Panel1, form1::Panel3, TAlign::alClient, 0);
  edSearch = CreateControl<TMemo>(*this, *Panel3, form1::edSearch);
  edSearch->SetAlign(TAlign::alClient);
  // As in an editor's search box, Enter runs Find; Ctrl+Enter still makes a phrase of lines.
  edSearch->SetWantReturns(false);

  // Tab order: the memo, the folder fields and options, then Find.
  Panel1->SetTabOrder(0);
  Panel3->SetTabOrder(0);
  edFolder->SetTabOrder(0);
  edFileType->SetTabOrder(1);
  cbAllOpenFiles->SetTabOrder(2);
  cbRegex->SetTabOrder(3);
  cbCaseSensitive->SetTabOrder(4);
}

void TForm1::CreateTopStrip() {
  // The rows end at 21, 45 and 67; the "Search: " label at 70 closes the strip, just above the
  // memo.
  Panel4 = CreateStrip(*this, *Panel1, form1::Panel4, TAlign::alTop, 83);
  lblFileType = CreateLabel(*this, *Panel4, form1::lblFileType, 2, 6, "File Type");
  edFileType = CreatePlaced<TEdit>(*this, *Panel4, form1::edFileType, {48, 0, 297, 21}, "*.*");
  lblFolder = CreateLabel(*this, *Panel4, form1::lblFolder, 2, 28, "Folder");
  edFolder = CreatePlaced<TEdit>(*this, *Panel4, form1::edFolder, {48, 24, 297, 21}, "");
  cbAllOpenFiles = CreatePlaced<TCheckBox>(*this, *Panel4, form1::cbAllOpenFiles, {2, 50, 89, 17},
                                           "All Open Files");
  cbAllOpenFiles->SetOnClick([this](TObject* sender) { cbAllOpenFilesClick(sender); });
  cbRegex = CreatePlaced<TCheckBox>(*this, *Panel4, form1::cbRegex, {94, 50, 57, 17}, "Regex");
  cbCaseSensitive = CreatePlaced<TCheckBox>(*this, *Panel4, form1::cbCaseSensitive,
                                            {150, 50, 97, 17}, "Case Sensitive");
  lblSearch = CreateLabel(*this, *Panel4, form1::lblSearch, 2, 70, "Search: ");
}

void TForm1::CreateBottomStrip() {
  Panel2 = CreateStrip(*this, *this, form1::Panel2, TAlign::alBottom, 27);
  bFind = CreatePlaced<TButton>(*this, *Panel2, form1::bFind, {2, 2, 75, 25}, "&Find");
  bFind->SetDefault(true);
  bFind->SetOnClick([this](TObject* sender) { bFindClick(sender); });
  lblWarning = CreateLabel(*this, *Panel2, form1::lblWarning, 80, 8, "");
  lblWarning->SetFont(TFont{"MS Shell Dlg 2", -11, true});
}

// The folder fields are enabled exactly while the box is unchecked. The constructor need not call
// this, as a new form starts unchecked with the fields enabled.
void TForm1::cbAllOpenFilesClick(TObject* sender) {
  const auto* box = dynamic_cast<TCheckBox*>(sender);
  if (box == nullptr) {
    return;
  }
  const bool folderSearch = !box->Checked();
  edFileType->SetEnabled(folderSearch);
  lblFileType->SetEnabled(folderSearch);
  lblFolder->SetEnabled(folderSearch);
  edFolder->SetEnabled(folderSearch);
}

// Esc consumed here goes no further (the memo or the dialog keys would otherwise see it).
void TForm1::FormKeyDown(TObject* /*sender*/, uint16_t& key) {
  if (key == vkEscape && busy) {
    RequestStop();
    key = 0;
  }
}

void TForm1::RequestStop() {
  // A request outside a search is dropped.
  if (busy) {
    stopRequested = true;
  }
}

void TForm1::bFindClick(TObject* /*sender*/) {
  lblWarning->SetCaption("");
  const TIdleRestorer restorer(*this, bFind->Caption(), Caption(), busy);
  busy = true;
  stopRequested = false;
  SetCaption("Busy searching...");
  bFind->SetCaption("Busy..");
  bFind->SetEnabled(false);
  if (edSearch->Text().empty()) {
    ShowMessage(form1::kEnterPhraseMessage);
    return;
  }
  qbClearSearchResults();
  if (cbAllOpenFiles->Checked()) {
    FindInOpenFiles();
  } else {
    FindInFolder();
  }
}

void TForm1::FindInFolder() {
  if (edFolder->Text().empty()) {
    ShowMessage(form1::kEnterFolderMessage);
    return;
  }
  if (edFileType->Text().empty()) {
    ShowMessage(form1::kEnterFileTypeMessage);
    return;
  }
  if (cbRegex->Checked()) {
    FindInFolderRegex(*this);
  } else {
    FindInFolderPlain(*this);
  }
}

void TForm1::FindInOpenFiles() {
  const int32_t editorCount = qbGetEdCount();
  if (editorCount < 1) {
    ShowMessage(form1::kNoOpenFilesMessage);
    return;
  }
  if (qbFilesModified() != 0) {
    lblWarning->SetCaption("Warning: save files first for correct results");
  }
  if (cbRegex->Checked()) {
    FindInOpenFilesRegex(*this, editorCount);
  } else {
    FindInOpenFilesPlain(*this, editorCount);
  }
}

/*
 * Builds the start-up window and loads its picture from a JPEG file. The constructor creates its
 * controls with the form as both owner and parent, so they go when the form goes. It calls
 * LoadJpegPicture and drops the result, so the constructor completes with or without a picture.
 * The OK button is made the active control last, once it has a parent.
 */
#include "app/initdlg.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "app/main_form.h"
#include "export/jpeg_decoder.h"
#include "platform/runtime/text.h"

TInitForm* InitForm = nullptr;

bool LoadJpegPicture(TImage& image, const std::string& path) {
    // Clearing comes first, so both false returns leave the image empty even when an earlier call
    // had filled it.
    image.ClearPicture();
    std::ifstream in(OsPath(path), std::ios::binary);
    if (!in) return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        TDecodedPicture p = DecodeJpegImage(bytes.data(), bytes.size());
        image.SetPicture(p.Width, p.Height, std::move(p.Rgb));
        return true;
    } catch (const EJPEG&) {
        // Only EJPEG turns into false; another exception, such as a failed allocation, still
        // reaches the caller.
        return false;
    }
}

TInitForm::TInitForm(TComponent* AOwner) : TForm(AOwner) {
    Name = "InitForm";
    SetCaption("Kalvero");
    BorderStyle = bsNone;
    FormStyle = fsStayOnTop;
    Position = poDesktopCenter;
    SetClientSize(357, 290);
    SetColor(clSilver);

    Bevel1 = new TBevel(this);
    Bevel1->Name = "Bevel1";
    Bevel1->SetParent(this);
    Bevel1->SetAlign(alClient);

    Image1 = new TImage(this);
    Image1->Name = "Image1";
    Image1->SetParent(this);
    Image1->SetBounds(0, 2, 359, 290);
    // Without its picture the window is still usable: it only stays grey.
    LoadJpegPicture(*Image1, ExecutableFolder() + InitPictureName);

    Memo1 = new TMemo(this);
    Memo1->Name = "Memo1";
    Memo1->SetParent(this);
    Memo1->SetBounds(19, 216, 86, 41);
    Memo1->ReadOnly = true;
    Memo1->BorderStyle = false;
    Memo1->SetColor(clBlack);
    Memo1->Font().Name = "MS Sans Serif";
    Memo1->Font().Size = 7;  // 9 pixels high
    Memo1->Font().Color = clWhite;
    Memo1->Alignment = taCenter;
    Memo1->Lines().Add("gV Kalvero");
    Memo1->Lines().Add("verze 2.25");
    Memo1->Lines().Add("© Kalvero tým"_cp);

    BitBtn1 = new TBitBtn(this);
    BitBtn1->Name = "BitBtn1";
    BitBtn1->SetParent(this);
    BitBtn1->SetKind(bkOK);
    BitBtn1->SetBounds(288, 256, 59, 25);
    SetActiveControl(BitBtn1);  // Enter closes the window
}

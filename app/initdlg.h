// The start-up window: the picture, the version and the OK button.
#pragma once

#include <string>

#include "platform/controls/extctrls.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"

class TInitForm : public TForm {
public:
    explicit TInitForm(TComponent* AOwner);

    TBevel* Bevel1;
    TImage* Image1;
    TMemo* Memo1;
    TBitBtn* BitBtn1;
};

extern TInitForm* InitForm;

// The start-up picture beside the executable.
inline constexpr const char* InitPictureName = "kalvero.jpg";
// Decodes the JPEG file at path into image; false (and the image left empty) when the file is
// missing or not a picture.
bool LoadJpegPicture(TImage& image, const std::string& path);

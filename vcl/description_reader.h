// Window descriptions: a readable text that lists a window's settings and its components.
//
//   # a comment
//   object Form3: TForm3
//     Left = 342
//     Caption = 'About'
//     BorderStyle = bsSizeToolWin
//     Font.Style = [fsBold]
//     OnMouseMove = FormMouseMove
//     object Label1: TLabel
//       Caption = 'It''s ours'        # quotes doubled inside a string
//       Font.Color = clWhite          # colour names, or numbers 0x00BBGGRR ($FFFFFF)
//     end
//     object Image1: TImage
//       Picture = 'background.bmp'    # a file beside the description
//     end
//     object Memo1: TMemo
//       Lines = ('' '' 'last line')   # a list, may run over several lines
//     end
//   end
//
// Each "object Name: Class" block creates a component of a registered class, owned by the window
// and, when it is a control inside a windowed control's block, placed on that control. Properties
// are applied in the order written, through the class's table of published properties; an
// "On..." property binds the window's handler of that name. The window's fields named with
// TForm::Field are filled afterwards. An unknown class, property, handler or value raises
// EDescriptionError with the file and line.
#pragma once

#include "exceptions.h"

#include <string>

namespace vcl {

class TForm;

class EDescriptionError : public Exception {
public:
    using Exception::Exception;
};

// Reads the description at path (a file or a ":/" resource) into the form.
void ReadWindowDescription(TForm& form, const std::string& path);

}  // namespace vcl

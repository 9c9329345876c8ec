#pragma once

class QMenu;

namespace cadv {

class TFormCadCaps;

// The help subjects of the main window's record panel, search text and
// login panel, and PopupMenu1 ("Ajuda") on the controls that carry it. The
// list panels declare their own subjects where they are built.
QMenu *declareHelpSubjects(TFormCadCaps &form);

} // namespace cadv

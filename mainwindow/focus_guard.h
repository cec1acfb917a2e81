// Where the keyboard focus goes when the control holding it is disabled.
#pragma once

class QWidget;

namespace sol {

// Qt passes the focus of a control being disabled to the next one in the
// tab order: from BACK that is "printer SetUp", and one Space later a
// dialog opens. Called from the window's focusNextPrevChild, which Qt uses
// for that hand-over as well as for Tab: when the window's focus sits on a
// disabled control, it moves to `harmless` instead and true is returned;
// otherwise false, and Tab goes on as usual.
bool keepFocusHarmless(QWidget& window, QWidget& harmless);

}  // namespace sol

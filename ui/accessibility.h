// SPDX-License-Identifier: MIT
#pragma once

// Makes the window's own controls speak to assistive technology: the board with its words and
// the gallows figure, the letters as push buttons, and private labels kept out of sight. Safe
// to call more than once; needs a QApplication.
void InstallAccessibleInterfaces();

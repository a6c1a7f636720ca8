#pragma once

class QCoreApplication;

// Qt's own texts (buttons of its dialogs, context menus) in Spanish, for each of the programs.
void instalarEspanol(QCoreApplication& app);

// The two help pages of the main menu (F1, F2): drawn into the lower panel while the menu
// prompt keeps blinking, closed by any key.
#include <array>

#include "base/cp437.h"
#include "shell/shell.h"

namespace sr {

namespace {

constexpr auto kText = &Colours::colText;
constexpr auto kVoltage = &Colours::colVoltage;
constexpr auto kPrompt = &Colours::colPrompt;

// "Hinweise zum Programm": font 35, spacing 1.
constexpr std::array<Shell::Text, 6> kProgramNotes = {{
    {345, 5, kText, "* Das Programm stellt die Vorgänge bei ungesteuerten und gesteuerten Stromrichterschaltungen dar."_cp},
    {356, 5, kText, "  Sie können die Zündwinkel interaktiv verändern. Die jeweiligen Mittelwerte Udi und Udeff werden"_cp},
    {367, 5, kText, "  ausgerechnet und eingezeichnet. Die Schaltungen werden erklärt."_cp},
    {378, 5, kText, "* Das Programm stellt auch die Vorgänge bei den Drehstrom-Gleichrichterschaltungen anschaulich dar."_cp},
    {389, 5, kText, "  Sie können für jeden Steuerwinkel die gerade durchgesteuerten Ventile ablesen."_cp},
    {400, 5, kText, "  Die Schaltungen lassen sich auch für jeden Zeitpunkt simulieren. "_cp},
}};

// "Hinweise zum Drucken": font 32, spacing 0. The short texts at columns 338 and 433 stand
// beside list items 2 and 3: the three ways to save a picture and where each one works.
constexpr std::array<Shell::Text, 18> kPrintingNotes = {{
    {343, 5, kText, "Die Auflösung des Programms ist VGA (640*480 Pixel).  Ausdrucken einer Bildschirmseite: Im Fenster mit der 'Druck'-Taste"_cp},
    {353, 5, kText, "oder mit 'ALT' + 'G' die Bildschirmseite als Bild speichern, im Browser mit dem Knopf 'Bild' unter der Seite. Das Bild"_cp},
    {363, 5, kText, "dann mit einem Grafikprogramm öffnen, bearbeiten und ausdrucken oder in ein Arbeitsblatt einfügen."_cp},
    {373, 5, kText, "Bildschirmseiten für den Druck speichern, dazu:"_cp},
    {383, 5, kText, "1.  Im Hauptmenü mit 'f' die Farbauswahl öffnen und 's' (schwarz auf weiß) oder 'c' (farbig auf weiß) wählen."_cp},
    {393, 5, kText, "2. Die gewünschte Seite aufrufen und einstellen (Zündwinkel,"_cp},
    {403, 5, kText, "   Lösungen mit F9, Simulation), dann das Bild speichern:"_cp},
    {413, 5, kText, "   im Fenster mit einer der Tasten, im Browser mit dem Knopf"_cp},
    {393, 338, kVoltage, "=>  'Druck'"_cp},
    {403, 338, kVoltage, "=>  'ALT' + 'G'"_cp},
    {413, 338, kVoltage, "=>  'Bild'"_cp},
    {393, 433, kPrompt, "<=  Taste im Fenster"_cp},
    {403, 433, kPrompt, "<=  Taste im Fenster (z.B. am Notebook)"_cp},
    {413, 433, kPrompt, "<=  Knopf unter der Seite im Browser"_cp},
    {423, 5, kText, "3. Eine kleine Tonfolge bestätigt den Vorgang. Das Bild erscheint als stromrichter-JJJJMMTT-HHMMSS.png im Arbeitsordner,"_cp},
    {433, 5, kText, "   nie über ein vorhandenes Bild; im Browser wird es unter demselben Namen heruntergeladen."_cp},
    {443, 5, kText, "4. Bilder ohne Fenster: stromrichter --headless --script DATEI schreibt jedes Bild, das ein 'shot:' im Tastenskript verlangt."_cp},
    {453, 5, kPrompt, "Achtung: Die Bilder haben die Farben des gewählten Schemas: für den Druck vorher 's' oder 'c' wählen."_cp},
}};

constexpr std::string_view kContinuePrompt = "-> Weiter mit beliebiger Taste !"_cp;

}  // namespace

void Shell::ShowProgramNotes() {
    p_.ShowingPage({Program::PageShown::Kind::ProgramNotes});
    p_.canvas.FillBox(1, 344, 638, 462, g_.colHelpPanel);
    DrawTexts(kProgramNotes, 35, 1);
    FinishHelpPage();
}

void Shell::ShowPrintingNotes() {
    p_.ShowingPage({Program::PageShown::Kind::PrintingNotes});
    p_.canvas.FillBox(1, 342, 638, 462, g_.colBackground);
    DrawTexts(kPrintingNotes, 32, 0);
    FinishHelpPage();
}

void Shell::FinishHelpPage() {
    p_.GTEXT(466, 5, g_.colPrompt, 31, 0, kContinuePrompt);
    while (p_.rt.ReadKey().empty()) {
    }
    p_.canvas.FillBox(1, 342, 638, 462, g_.colBackground);
    p_.canvas.FillBox(1, 464, 200, 478, g_.colBar);
    p_.ShowingPage({Program::PageShown::Kind::Menu});
}

}  // namespace sr

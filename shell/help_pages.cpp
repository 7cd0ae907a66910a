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
// beside list items 2 and 3: the batch file's three lines and what each does.
constexpr std::array<Shell::Text, 18> kPrintingNotes = {{
    {343, 5, kText, "Die Auflösung der Programme ist VGA (640*480Pixel).  Ausdrucken einer Bildschirmseite: Bis Windows 98 mit der 'Druck'-Taste"_cp},
    {353, 5, kText, "das Bild in den Zwischenspeicher ablegen. Bei Windows 2000 zuerst 'ALT+RETURN', dann 'ALT+Druck', um die Bildschirmseite"_cp},
    {363, 5, kText, "in den Zwischenspeicher zu laden.   Dann mit Grafikprogramm über über Bearbeiten -> Einfügen aufrufen und bearbeiten."_cp},
    {373, 5, kText, "Bei Windows XP ist der Bildschirmausdruck über das Programm pcxgrab.exe möglich, dazu:"_cp},
    {383, 5, kText, "1.  pcxgrab.exe aus dem Internet downloaden."_cp},
    {393, 5, kText, "2. Kleine Batch-Datei (3 Zeilen) mit Text-Editor (z.B. NOTEPAD.exe)"_cp},
    {403, 5, kText, "   erstellen, z.B. hier phasorBK.bat benennen und speichern, dann"_cp},
    {413, 5, kText, "   mit phasorBK.bat das Programm starten, dann"_cp},
    {393, 338, kVoltage, "=>  pcxgrab/I"_cp},
    {403, 338, kVoltage, "=>  phasorBK.exe"_cp},
    {413, 338, kVoltage, "=>  pcxgrab/R"_cp},
    {393, 433, kPrompt, "<=  pcxgrab.exe wird gestartet "_cp},
    {403, 433, kPrompt, "<=  wellenkunde-Programm wird gestartet"_cp},
    {413, 433, kPrompt, "<=  Ende: pcxgrab.exe wird geschlossen."_cp},
    {423, 5, kText, "3. die gewünschten Seiten jeweils mit 'ALT' + 'G' abspeichern. Eine kleine Tonfolge bestätigt den Vorgang."_cp},
    {433, 5, kText, "   Die gespeicherten Bildschirmseiten erscheinen mit GRAB_01.PCX - GRAB_02.PCX usw. im gleichen Verzeichnis."_cp},
    {443, 5, kText, "4. PCX-files mit Grafikprogramm bearbeiten, in *.gif umwandeln o.a."_cp},
    {453, 5, kPrompt, "Achtung: pcxgrab.exe + *.bat-Datei + wellenkunde-Progr. müssen im gleichen Verzeichnis stehen."_cp},
}};

constexpr std::string_view kContinuePrompt = "-> Weiter mit beliebiger Taste !"_cp;

}  // namespace

void Shell::ShowProgramNotes() {
    p_.canvas.FillBox(1, 344, 638, 462, g_.colHelpPanel);
    DrawTexts(kProgramNotes, 35, 1);
    FinishHelpPage();
}

void Shell::ShowPrintingNotes() {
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
}

}  // namespace sr

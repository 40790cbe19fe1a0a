/*
 * Keeps the number, the name and the German wording of each text together in one macro list, from
 * which the code is generated. The enum below takes the names and numbers from it; the lookup
 * behind Txt() takes the names and the German wording, so the two cannot drift apart. The number
 * is also the key under which Txt() asks the English library once SelectLanguage() has loaded one.
 * Call SelectLanguage() before texts are fetched for menus and windows, because a string already
 * returned does not change with the language.
 */
#pragma once
// The viewer program's texts by number: German built in, English from the
// text library "e_kurvana.dll" of the program folder when the stored
// language asks for it (a text the library lacks stays German).

#include <QString>

#include <cstdint>

namespace viewer::ui {

// Each entry hands X a name, a number and a text. A new text needs just one more entry here. All
// lines but the last end in a backslash, and a "//" comment inside the list would swallow the
// entries after it. A long text is split into adjacent literals without a comma between them,
// since a comma outside the quotes would start a fourth argument; commas inside the quotes do no
// harm. The wording is decoded as UTF-8, so the umlauts need this file to be stored and compiled
// as UTF-8.
#define KURVANA_TEXTS(X)                                                                                       \
  X(kTxtDatei, 1001, "&Datei")                                                                                 \
  X(kTxtBearbeiten, 1002, "&Bearbeiten")                                                                       \
  X(kTxtOptionen, 1003, "&Optionen")                                                                           \
  X(kTxtFenster, 1004, "&Fenster")                                                                             \
  X(kTxtHilfe, 1005, "&Hilfe")                                                                                 \
  X(kTxtNebeneinander, 1006, "&Nebeneinander")                                                                 \
  X(kTxtUeberlappend, 1007, "&Überlappend")                                                                    \
  X(kTxtSymboleAnordnen, 1008, "&Symbole anordnen")                                                            \
  X(kTxtHilfethemen, 1009, "&Hilfethemen")                                                                     \
  X(kTxtHilfethemenHint, 1010, "Listet alle Hilfethemen auf")                                                  \
  X(kTxtTastatur, 1011, "&Tastatur")                                                                           \
  X(kTxtTastaturHint, 1012, "Zeigt die Tastaturbelegung an")                                                   \
  X(kTxtUeberKurvana, 1013, "&Über Kurvana")                                                                   \
  X(kTxtExportieren, 1014, "&Exportieren ...")                                                                 \
  X(kTxtAlsBild, 1015, "als Bild")                                                                             \
  X(kTxtAlsBildHint, 1016, "Aktueller Ausschnitt kann als Bild (BMP oder SVG)  gespeichert werden")            \
  X(kTxtAlsTabelle, 1017, "als Tabelle")                                                                       \
  X(kTxtAlsTabelleHint, 1018,                                                                                  \
    "Alle Kurven können als Tabelle (DBase, Paradox oder ASCII) gespeichert werden")                           \
  X(kTxtOeffnenFehler, 1020, "Fehler beim Öffnen der Aufzeichnung!")                                           \
  X(kTxtSpeichernFehler, 1021,                                                                                 \
    "Fehler beim Erstellen der Grafikdatei oder beim Kopieren der Beschreibungsdatei!")                        \
  X(kTxtEinfuegenFehler, 1022,                                                                                 \
    "Die Werteanzahl oder das Zeitintervall stimmt nicht überein. Die Kurve kann nicht eingefügt werden.")     \
  X(kTxtBerechnenFehler, 1023, "Fehler beim Berechnen der Kurve. ")                                            \
  X(kTxtBerechneteKurve, 1024, "Berechnete Kurve")                                                             \
  X(kTxtAusdruck, 1025, "Ausdruck")                                                                            \
  X(kTxtSpeichernFrage, 1026,                                                                                  \
    "Die Grafik \"%1\" oder der Beschreibungstext wurde geändert. Wollen Sie die Änderung speichern?")         \
  X(kTxtVerknuepfenFrage, 1027, "Wollen Sie diese Anwendung mit der Erweiterung %1 verknüpfen? ")              \
  X(kTxtBisherAnwendung, 1028, "Bisher ist die Anwendung \"%1\" mit dieser Erweiterung verknüpft.")            \
  X(kTxtBisherKeine, 1029, "Bisher ist keine Anwendung mit dieser Erweiterung verknüpft.")                     \
  X(kTxtDateiFilter, 1030,                                                                                     \
    "Zandrel Graphikdateien (*.GRA *.GRF *.gra *.grf);;Zandrel Graphik (*.GRF *.grf);;"                        \
    "Zandrel WinGraphik (*.GRA *.gra)")                                                                        \
  X(kTxtBildFilter, 1031, "Bitmap-Datei (*.bmp);;SVG-Datei (*.svg)")                                           \
  X(kTxtTabellenFilter, 1032, "DBase-Datei (*.dbf);;Paradox-Datei (*.db);;ASCII-Datei (*.txt)")                \
  X(kTxtZeitbasisFrage, 1033,                                                                                  \
    "Eine GRF-Datei speichert Zeitabstand und Posttrigger in ganzen Millisekunden; die Zeitbasis dieser "      \
    "Aufzeichnung (%1 ms) ginge verloren.\n\nWollen Sie die Aufzeichnung stattdessen als GRA-Datei "           \
    "speichern?")                                                                                              \
  X(kTxtExportFehler, 1034, "Fehler beim Exportieren!")                                                        \
  X(kTxtInfo, 1035, "Info")                                                                                    \
  X(kTxtProgrammZeile1, 1036, "Programm zum Anzeigen und Auswerten")                                           \
  X(kTxtProgrammZeile2, 1037, "von Aufzeichnungen.")                                                           \
  X(kTxtKontakt, 1038, "Fragen und Hinweise an den Service der Zandrel-Steuerungstechnik.")                    \
  X(kTxtRechte, 1039, "© Zandrel. Alle Rechte vorbehalten.")                                                   \
  X(kTxtSchliessenKnopf, 1040, "Schließen")                                                                    \
  X(kTxtAbbrechen, 1041, "Abbrechen")                                                                          \
  X(kTxtBeschreibung, 1042, "Beschreibung")                                                                    \
  X(kTxtHilfeFehlt, 1043, "Die Hilfe ist nicht installiert (%1).")                                             \
  X(kTxtSchliessen, 1100, "&Schließen")                                                                        \
  X(kTxtSchliessenHint, 1101, "Aktuelle Aufzeichnung schließen")                                               \
  X(kTxtOeffnen, 1102, "&Öffnen...")                                                                           \
  X(kTxtOeffnenHint, 1103, "Öffnen einer Aufzeichnung")                                                        \
  X(kTxtSpeichernUnter, 1104, "&Speichern unter")                                                              \
  X(kTxtSpeichernUnterHint, 1105, "Speichern der Aufzeichnung")                                                \
  X(kTxtKurvenHinzuladen, 1106, "Kurven hinzuladen")                                                           \
  X(kTxtKurvenHinzuladenHint, 1107, "Kurven aus Datei hinzuladen")                                             \
  X(kTxtKopieren, 1108, "&Kopieren")                                                                           \
  X(kTxtKopierenHint, 1109, "Kopieren der Aufzeichnung in die Zwischenablage")                                 \
  X(kTxtKurveKopieren, 1110, "Kurve kopieren")                                                                 \
  X(kTxtKurveKopierenHint, 1111, "Kopiert eine Kurve in die interne Zwischenablage")                           \
  X(kTxtKurveEinfuegen, 1112, "Kurve einfügen")                                                                \
  X(kTxtKurveEinfuegenHint, 1113, "Eine Kurve aus der internen Zwischenablage einfügen")                       \
  X(kTxtBerechnet, 1114, "Berechnete Kurve einfügen")                                                          \
  X(kTxtBerechnetHint, 1115, "Eine berechnete Kurve einfügen")                                                 \
  X(kTxtLegende, 1116, "Legende anzeigen")                                                                     \
  X(kTxtGitternetz, 1117, "Gitternetz anzeigen")                                                               \
  X(kTxtGitternetzHint, 1118, "Raster anzeigen")                                                               \
  X(kTxtWerteAnCursor, 1119, "Cursor mit Kurvenwerte")                                                         \
  X(kTxtWerteAnCursorHint, 1120, "Werte für eine Kurve an dem Cursor anzeigen")                                \
  X(kTxtWerkzeugleiste, 1121, "Werkzeugleiste anzeigen")                                                       \
  X(kTxtBeschreibungAnzeigen, 1122, "Beschreibung anzeigen")                                                   \
  X(kTxtSnap, 1123, "Vertikal zentrieren")                                                                     \
  X(kTxtSnapHint, 1124, "Kurven vertikal zentriert anordnen")                                                  \
  X(kTxtNurAktuelle, 1125, "Nur aktuelle Kurve anzeigen")                                                      \
  X(kTxtNurAktuelleHint, 1126, "Alle Kurven ausblenden")                                                       \
  X(kTxtAlleSichtbar, 1127, "Alle Kurven anzeigen")                                                            \
  X(kTxtAlleSichtbarHint, 1128, "Alle Kurven einblenden")                                                      \
  X(kTxtMaxImAusschnitt, 1129, "Aktuelle Kurve im Ausschnitt maximieren")                                      \
  X(kTxtMaxAktuelle, 1130, "Aktuelle Kurve maximieren")                                                        \
  X(kTxtMaxAlle, 1131, "Alle Kurven maximieren")                                                               \
  X(kTxtBeenden, 1132, "&Beenden")                                                                             \
  X(kTxtBeendenHint, 1133, "Kurvana beenden")                                                                  \
  X(kTxtComWarnungTitel, 1134, "Warnung des COM-Servers")                                                      \
  X(kTxtComWarnung, 1135,                                                                                      \
    "Diese Anwendung enthält noch aktive COM-Objekte. Mindestens ein Client verweist noch auf diese "         \
    "Objekte, sodass manuelles Schließen dieser Anwendung dazu führen könnte, dass die Client-Anwendungen " \
    "nicht korrekt funktionieren.\n\nSind Sie sicher, dass Sie diese Anwendung schließen möchten?")            \
  X(kTxtNeuStarten, 1136, "Sie müssen Kurvana neu starten, um diese Änderung wirksam zu machen.")              \
  X(kTxtEinstellungen, 1137, "Einstellungen")                                                                  \
  X(kTxtEinstellungenHint, 1138, "Einstellungen von Kurvana ändern")                                           \
  X(kTxtAllgemein, 1139, "Allgemein")                                                                          \
  X(kTxtFarben, 1140, "Farben")                                                                                \
  X(kTxtSprache, 1141, "Sprache")                                                                              \
  X(kTxtDateiverknuepfungen, 1142, "Dateiverknüpfungen")                                                       \
  X(kTxtSpeichernabfrage, 1143, "Speichernabfrage beim Schließen")                                             \
  X(kTxtAktiveClients, 1144, "Warnung bei aktive COM-Clients")                                                 \
  X(kTxtAktiveClientsHint, 1145, "Warnung auf aktive COM-Clients beim Schließen dieses Servers anzeigen")      \
  X(kTxtEineInstanz, 1146, "Nur eine Instanz erlauben")                                                        \
  X(kTxtEineInstanzHint, 1147, "Nur eine Instanz von Kurvana erlauben")                                        \
  X(kTxtGrafikenBegrenzen, 1148, "Anzahl der Grafiken begrenzen")                                              \
  X(kTxtGrafikenBegrenzenHint, 1149, "Die Anzahl der gleichzeitig geöffneten Grafiken begrenzen.")             \
  X(kTxtNormAktuelle, 1150, "Normierung auf aktuelle Kurve")                                                   \
  X(kTxtNormAktuelleHint, 1151, "Normierung des Maßstabs der Y-Achse auf die aktuelle Kurve")                  \
  X(kTxtAutoNorm, 1152, "Automatische Normierung")                                                             \
  X(kTxtAutoNormHint, 1153, "Kurven automatisch normieren")                                                    \
  X(kTxtEinheitenNorm, 1154, "Einheitenabhängige Normierung")                                                  \
  X(kTxtEinheitenNormHint, 1155, "Die Normierung wird einheitenabhängig durchgeführt")                         \
  X(kTxtFarbeBildschirm, 1156, "Bildschirmdarstellung in Farbe")                                               \
  X(kTxtFarbeDruck, 1157, "Ausdruck in Farbe")                                                                 \
  X(kTxtKurveDoppelpunkt, 1158, "Kurve:")                                                                      \
  X(kTxtAendern, 1159, "ändern...")                                                                            \
  X(kTxtAendernHint, 1160, "Änderung der Kurvenfarbe")                                                         \
  X(kTxtSchwarzerHintergrund, 1161, "schwarzer Hintergrund")                                                   \
  X(kTxtDrucken, 1162, "&Drucken...")                                                                          \
  X(kTxtDruckenHint, 1163, "Drucken der Aufzeichnung")                                                         \
  X(kTxtDruckvorschau, 1164, "Druck&vorschau")                                                                 \
  X(kTxtDruckvorschauHint, 1165, "Voranzeige des Ausdrucks")                                                   \
  X(kTxtDruckereinrichtung, 1166, "Drucker&einrichtung...")                                                    \
  X(kTxtDruckereinrichtungHint, 1167, "Einrichten des Druckers")                                               \
  X(kTxtVoranzeige, 1168, "Kurvana Voranzeige") \
  X(kTxtAnzeigeformat, 1169, "Anzeigeformat") \
  X(kTxtVorzeichenDezimal, 1170, "vorzeichenbehaftete Dezimalzahl") \
  X(kTxtVorzeichenlosDezimal, 1171, "vorzeichenlose Dezimalzahl") \
  X(kTxtHexadezimal, 1172, "Hexadezimalzahl") \
  X(kTxtBinaerzahl, 1173, "Binärzahl") \
  X(kTxtGleitkommazahl, 1174, "Gleitkommazahl") \
  X(kTxtGanzzahl, 1175, "Ganzzahl") \
  X(kTxtVorkommastellen, 1176, "Vorkommastellen") \
  X(kTxtNachkommastellen, 1177, "Nachkommastellen") \
  X(kTxtGroesseInBytes, 1178, "Größe in Bytes") \
  X(kTxtStartbit, 1179, "Startbit") \
  X(kTxtOkKnopf, 1180, "OK") \
  X(kTxtFormatFehler, 1181, "Das übergebene Anzeigeformat ist nicht korrekt") \
  X(kTxtAufzeichnungseinstellung, 1182, "Aufzeichnungseinstellung") \
  X(kTxtAufzeichnungseinstellungHint, 1183, "Einstellungen der aktuellen Kurve und der Achsen") \
  X(kTxtKurve, 1184, "Kurve") \
  X(kTxtKurveNummer, 1185, "Kurve: ") \
  X(kTxtKurveneinstellungen, 1186, "Kurveneinstellungen") \
  X(kTxtOffset, 1187, "Offset") \
  X(kTxtOffsetHint, 1188, "Verschiebung in Y-Richtung") \
  X(kTxtFaktor, 1189, "Faktor") \
  X(kTxtFaktorHint, 1190, "Änderung des Normierungsfaktors") \
  X(kTxtFormat, 1191, "Format") \
  X(kTxtFormatHint, 1192, "Änderung des Anzeigeformates") \
  X(kTxtKurveEinblenden, 1193, "Kurve einblenden") \
  X(kTxtKurveEinblendenHint, 1194, "Kurve anzeigen/verstecken") \
  X(kTxtXAchse, 1196, "X-Achse") \
  X(kTxtWerteXAchse, 1197, "Werte für X-Achse") \
  X(kTxtYAchse, 1198, "Y-Achse") \
  X(kTxtEinstellung, 1199, "Einstellung") \
  X(kTxtAutomatisch, 1200, "Automatisch") \
  X(kTxtManuell, 1201, "Manuell") \
  X(kTxtManuelleEinstellung, 1202, "manuelle Einstellung:") \
  X(kTxtMaximum, 1203, "Maximum") \
  X(kTxtMinimum, 1204, "Minimum") \
  X(kTxtSkalierungen, 1205, "Anzahl der Skalierungen") \
  X(kTxtZeit, 1206, "Zeit") \
  X(kTxtUngueltigerWert, 1207, "Sie haben keinen gültigen Wert eingegeben!") \
  X(kTxtUngueltigerOffset, 1208, "Sie haben keinen gültigen Offset eingegeben!") \
  X(kTxtUngueltigerFaktor, 1209, "Sie haben keinen gültigen Faktor eingegeben!") \
  X(kTxtHilfedatei, 1210, "KurvanaD")

// The values are the numbers of the library's strings, so changing one fetches another string or
// falls back to German. Gaps are harmless: 1019 and 1195 are not used, and 1043 is followed by
// 1100. A number used twice would pass in the enum but not compile in the switch over the same
// list, where it gives two equal case labels. The enum is unscoped so that the names work as case
// labels without a prefix and turn into plain numbers on their own. Marks such as "%1", "&" and
// ";;" belong to the text and come back from Txt() unchanged, so a translation has to keep them.
enum TextId : std::uint32_t {
// Turns an entry into an enumerator and drops its text: X(kTxtDatei, 1001, "&Datei") becomes
// "kTxtDatei = 1001,". The third parameter has to stay although it is not used, because the list
// passes three arguments to whatever macro it is given.
#define KURVANA_TEXT_ID(name, id, german) name = id,
  // Passing the macro's name makes the list apply it to all entries in turn. The comma left after
  // the last enumerator is allowed in C++. The helper macro is removed right afterwards, so files
  // that include this header see the list and the enum but not the helper.
  KURVANA_TEXTS(KURVANA_TEXT_ID)
#undef KURVANA_TEXT_ID
};

// The text in the program's language.
QString Txt(TextId id);
// Loads the English library for "ENU"; German otherwise. False when the
// library was asked for and does not load (the German texts stay).
bool SelectLanguage(const QString& code);

}  // namespace viewer::ui

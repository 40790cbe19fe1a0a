/*
 * Looks up the terminal's messages by number in one table that holds both languages. The language
 * is chosen by the number alone: the caller adds its offset first, so 7012 gives the German script
 * error and 7012 + 2000 = 9012 the English one. Texts come back as stored, which means that "%s"
 * and "%d" in them are still to be filled in by the caller.
 */
#include "kvxtty/core/TerminalTexts.h"

#include <map>

namespace kvxtty {

namespace {

// An entry needs its partner 2000 higher, or the text is empty in English. The groups leave room
// for this: 8000 to 8006 move to 10000 to 10006, clear of the German port texts that start at
// 10070. English texts keep the German error number, so 9001 also shows "Err:7001" and a reported
// number means the same in both languages. Placeholders must agree in kind and order between
// partners, as the same arguments fill either text.
const std::map<int, const char*>& table() {
  // Built on the first call and constant afterwards, so later lookups share it without locking. A
  // number entered twice still compiles, but the map keeps only one of the two texts.
  static const std::map<int, const char*> texts = {
      {7000, "Die Datei kann nicht geöffnet werden. (Err:7000)"},
      {7001, "Zeitüberschreitung: die Steuerung antwortet nicht. (Err:7001)"},
      {7002, "Falsche Antwort der Steuerung. (Err:7002)"},
      {7003, "Kein Zeitgeber frei. (Err:7003)"},
      {7004, "Der COM Port kann nicht geöffnet werden. (Err:7004)"},
      {7005, "Fehler auf der seriellen Leitung. (Err:7005)"},
      {7006, "Adresse ungültig: erlaubt sind 10000 bis 2CFFFF, Start kleiner Ende. (Err:7006)"},
      {7007, "Der Monitor konnte nicht gestartet werden. (Err:7007)"},
      {7008, "Die Datei enthält keine gültigen S-Records. (Err:7008)"},
      {7009, "Die Umwandlung ist fehlgeschlagen. (Err:7009)"},
      {7010, "Die Datei ist zu groß für diese Adresse (Ende über 2CFFFF). (Err:7010)"},
      {7011, "MONITOR Fehler (Err:7011)"},
      {7012, "SCRIPT Fehler (Err:7012)"},
      {7013, "Der Flash wurde nicht gelöscht. (Err:7013)"},
      {7014, "Verbindung wurde abgebrochen.\nDer COM Port wird geschlossen. (Err:7014)"},
      {7015, "Der Monitor ist nicht aktiv. (Err:7015)"},
      {7016, "Der COM Port ist geschlossen. (Err:7016)"},
      {7017, "Die Hilfedatei %s fehlt."},
      {8000, "Die Daten wurden übertragen."},
      {8001, "Die Daten wurden gelesen."},
      {8002, "Adressbereich (hexadezimal):"},
      {8003, "Daten werden übertragen ..."},
      {8004, "Der Flash wird gelöscht, bitte warten ..."},
      {8005, "Umwandlung fertig:"},
      {8006, "Übertragung"},
      {9000, "The file cannot be opened. (Err:7000)"},
      {9001, "Time-out: the controller does not answer. (Err:7001)"},
      {9002, "Wrong answer of the controller. (Err:7002)"},
      {9003, "No timer free. (Err:7003)"},
      {9004, "The COM port cannot be opened. (Err:7004)"},
      {9005, "Error on the serial line. (Err:7005)"},
      {9006, "Address invalid: 10000 to 2CFFFF, start below end. (Err:7006)"},
      {9007, "The monitor could not be started. (Err:7007)"},
      {9008, "The file holds no valid S-records. (Err:7008)"},
      {9009, "The conversion failed. (Err:7009)"},
      {9010, "The file is too large for this address (end above 2CFFFF). (Err:7010)"},
      {9011, "MONITOR Error (Err:7011)"},
      {9012, "SCRIPT Error (Err:7012)"},
      {9013, "The flash was not erased. (Err:7013)"},
      {9014, "The connection was broken.\nThe COM port is closed. (Err:7014)"},
      {9015, "The monitor is not active. (Err:7015)"},
      {9016, "The COM port is closed. (Err:7016)"},
      {9017, "The help file %s is missing."},
      {10000, "The data has been sent."},
      {10001, "The data has been read."},
      {10002, "Address range (hexadecimal):"},
      {10003, "Sending data ..."},
      {10004, "Erasing the flash, please wait ..."},
      {10005, "Conversion done:"},
      {10006, "Transfer"},
      // Why a port does not open (platform::serial::OpenFailureText).
      {10070, "Die Schnittstelle %s (Gerät %s) lässt sich nicht öffnen:"},
      {10071, "Das Gerät gibt es nicht."},
      {10072,
       "Keine Berechtigung. Der Benutzer muss Mitglied der Gruppe \"%s\" sein, der das Gerät gehört (meist "
       "dialout), und sich danach neu anmelden."},
      {10073, "Das Gerät wird schon von einem anderen Programm benutzt."},
      {10074, "Das Gerät ist keine serielle Schnittstelle."},
      {10075, "Systemfehler %d."},
      {10076, "Vorhandene serielle Geräte:"},
      {10077, "Es ist kein serielles Gerät vorhanden."},
      {10078,
       "Welche Schnittstelle zu welchem Gerät gehört, steht in %s im Abschnitt [Ports], z. B. "
       "COM1=/dev/ttyUSB0."},
      {12070, "The port %s (device %s) cannot be opened:"},
      {12071, "The device does not exist."},
      {12072,
       "Permission denied. The user must be a member of the group \"%s\" that owns the device (usually "
       "dialout), and log in again afterwards."},
      {12073, "The device is in use by another program."},
      {12074, "The device is not a serial port."},
      {12075, "System error %d."},
      {12076, "Serial devices present:"},
      {12077, "No serial device is present."},
      {12078, "Which port belongs to which device is kept in %s, section [Ports], e.g. COM1=/dev/ttyUSB0."},
  };
  return texts;
}

}  // namespace

// The id is not checked against a language. A wrong offset can therefore hit another text: 7000 +
// 1000 gives 8000, the message that data was transferred, while 7012 + 1000 finds nothing.
std::string TerminalText(int id) {
  const auto& texts = table();
  const auto it = texts.find(id);
  // The caller gets its own copy and may change it, for example to fill in a placeholder.
  return it == texts.end() ? std::string() : std::string(it->second);
}

}  // namespace kvxtty

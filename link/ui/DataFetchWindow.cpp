/*
 * Holds at most one data-fetch dialog: Create replaces it, and Connect starts its chain or does
 * nothing while there is no dialog.
 */
#include "link/ui/DataFetchWindow.h"

namespace ctrllink::ui {

DataFetchWindow::DataFetchWindow(CReceiverProtoWnd& link) : x_link(link) {}

DataFetchWindow::~DataFetchWindow() { delete x_dialog.data(); }

void DataFetchWindow::Create(DataFetchHost& host) {
  delete x_dialog.data();
  x_dialog = new CDatenHolenDlg(x_link, host, x_frame);
}

void DataFetchWindow::Connect(int startWithPresenceCheck) {
  if (x_dialog) x_dialog->Chain().Connect(startWithPresenceCheck);
}

}  // namespace ctrllink::ui

#include "brixel/core/ConversionUi.h"

#include "platform/process/TextViewer.h"

namespace brixel {

bool ConversionUi::ShowReport(const std::string& path) { return platform::process::showTextFile(path); }

ScopedMessageSink::ScopedMessageSink(shell::model::MessageSink* sink)
    : x_previous(shell::model::setMessageSink(sink)) {}

ScopedMessageSink::~ScopedMessageSink() { shell::model::setMessageSink(x_previous); }

}  // namespace brixel

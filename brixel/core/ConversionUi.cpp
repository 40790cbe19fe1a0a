/*
 * Opens reports in the text viewer by default, and swaps the model's message sink for a scope, so
 * nested scopes must end in reverse order.
 */
#include "brixel/core/ConversionUi.h"

#include "platform/process/TextViewer.h"

namespace brixel {

bool ConversionUi::ShowReport(const std::string& path) { return platform::process::showTextFile(path); }

ScopedMessageSink::ScopedMessageSink(project::model::MessageSink* sink)
    : x_previous(project::model::setMessageSink(sink)) {}

ScopedMessageSink::~ScopedMessageSink() { project::model::setMessageSink(x_previous); }

}  // namespace brixel

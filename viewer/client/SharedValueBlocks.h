#pragma once
// The values of a SetChannelValues call handed over in memory instead of
// inside the bus message: the client writes every channel's block (native
// doubles, one channel after the other, all of one length) into a memory
// file, seals it against any change and passes its descriptor on the bus.
// The viewer takes only a memory file sealed that way and of exactly the
// announced size, so the bytes cannot change or vanish while it reads them,
// and a read never waits on a pipe, socket or device.

#include <QList>

#include <optional>
#include <vector>

namespace viewer::client {

// A sealed memory file holding the blocks, or -1 when the blocks are not
// all of one length (at least one value) or no memory file can be made.
// The caller owns the descriptor.
int WriteSharedBlocks(const QList<QList<double>>& values);

// The blocks of channels channels of count values each, read from fd;
// nothing when fd is no memory file sealed against writing, growing and
// shrinking, its size is not channels x count values, or the size is
// beyond kMaxSharedBlockBytes.
std::optional<std::vector<std::vector<double>>> ReadSharedBlocks(int fd, qsizetype channels, qint64 count);

}  // namespace viewer::client

// Fuzz target: the remote-control message reader and the command it gives, fed as a local client would
// send: chunks of any size and content, then the client's end.
//
// Input: chunks, each a length byte and that many bytes.
#include "RemoteCommand.h"
#include "fuzz/FuzzInput.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    RemoteMessageReader reader;
    while (!in.empty() && reader.state() == RemoteMessageReader::State::Incomplete) {
        const std::vector<std::uint8_t> chunk = in.bytes(in.byte());
        // The server reads no more than room() from the client; an exact-size copy catches a read past it.
        const int take = std::min(static_cast<int>(chunk.size()), reader.room());
        auto copy = std::make_unique<char[]>(static_cast<std::size_t>(take));
        std::copy_n(chunk.begin(), take, copy.get());
        reader.feed(copy.get(), take);
    }
    if (reader.finish() == RemoteMessageReader::State::Complete) {
        const QString text = reader.text();
        if (text.toUtf8().size() > RemoteMessageReader::MaxText * 3)
            std::abort();
        const RemoteCommandResult result = ParseRemoteCommand(text);
        if (result.result < 0 || result.result > 2 || result.close != text.contains(QStringLiteral("Close")))
            std::abort();
    }
    return 0;
}

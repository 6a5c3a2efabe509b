#include "core/filedetails/VideoReader.h"

#include "core/filedetails/VideoDetails.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace kartotex {
namespace {

// What the child hands back for one file.
struct VideoAnswer {
    bool read = false;
    bool hasDuration = false, hasWidth = false, hasHeight = false;
    std::uint64_t durationMs = 0;
    std::uint32_t width = 0, height = 0;
};

// The child's end of the socket is moved here, below every other descriptor it keeps.
constexpr int kChildSocket = 3;

// One byte with room for one descriptor beside it, as a descriptor travels over the socket.
struct DescriptorMessage {
    DescriptorMessage() {
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
    }
    DescriptorMessage(const DescriptorMessage&) = delete;
    DescriptorMessage& operator=(const DescriptorMessage&) = delete;

    char byte = 0;
    iovec part{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
};

bool SendDescriptor(int socket, int fd) {
    DescriptorMessage sent;
    cmsghdr* header = CMSG_FIRSTHDR(&sent.message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
    ssize_t count = 0;
    do {
        count = ::sendmsg(socket, &sent.message, MSG_NOSIGNAL);
    } while (count < 0 && errno == EINTR);
    return count == 1;
}

// The next descriptor sent, or -1 once the parent's end is closed.
int ReceiveDescriptor(int socket) {
    DescriptorMessage received;
    ssize_t count = 0;
    do {
        count = ::recvmsg(socket, &received.message, MSG_CMSG_CLOEXEC);
    } while (count < 0 && errno == EINTR);
    const cmsghdr* header = count == 1 ? CMSG_FIRSTHDR(&received.message) : nullptr;
    if (header == nullptr || header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS ||
        header->cmsg_len != CMSG_LEN(sizeof(int))) {
        return -1;
    }
    int fd = -1;
    std::memcpy(&fd, CMSG_DATA(header), sizeof fd);
    return fd;
}

// The child's life: a file's details for each descriptor sent, until the parent's end closes.
[[noreturn]] void ServeVideos(int socket, int parentsEnd, pid_t parent) {
    // Never outlives the thread that started it, and keeps none of the parent's descriptors: a
    // lock held through one would outlive the parent's own release of it, and its copy of the
    // parent's end would keep this loop from ever seeing that end close.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::close(parentsEnd);
    if (::getppid() != parent || ::dup2(socket, kChildSocket) < 0) {
        ::_exit(1);
    }
    ::close_range(kChildSocket + 1, UINT_MAX, 0);
    for (int fd = ReceiveDescriptor(kChildSocket); fd >= 0; fd = ReceiveDescriptor(kChildSocket)) {
        const DetailsReadResult parsed = ParseVideoDetails(fd);
        ::close(fd);
        const MediaDetails& details = parsed.details;
        const VideoAnswer answer{
            parsed.outcome == DetailsRead::Read, details.durationMs.has_value(),
            details.width.has_value(),           details.height.has_value(),
            details.durationMs.value_or(0),      details.width.value_or(0),
            details.height.value_or(0)};
        if (!WriteBytes(kChildSocket,
                        std::string_view(reinterpret_cast<const char*>(&answer), sizeof answer))) {
            ::_exit(1);
        }
    }
    ::_exit(0);
}

} // namespace

VideoReader::~VideoReader() {
    Stop(false);
}

bool VideoReader::Start() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return false;
    }
    FileDescriptor parentEnd(ends[0]);
    FileDescriptor childEnd(ends[1]);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ServeVideos(childEnd.get(), parentEnd.get(), parent);
    }
    if (child < 0) {
        return false;
    }
    child_ = child;
    socket_ = std::move(parentEnd);
    return true;
}

void VideoReader::Stop(bool kill) {
    if (child_ < 0) {
        return;
    }
    if (kill) {
        ::kill(child_, SIGKILL);
    }
    socket_ = FileDescriptor();
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
}

DetailsReadResult VideoReader::Read(int fd) {
    DetailsReadResult result;
    result.outcome = DetailsRead::Unreadable;
    if ((child_ < 0 && !Start()) || !SendDescriptor(socket_.get(), fd)) {
        Stop(true);
        return result;
    }
    pollfd waiting{socket_.get(), POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&waiting, 1, kVideoSecondsAllowed * 1000);
    } while (ready < 0 && errno == EINTR);
    VideoAnswer answer;
    if (ready <= 0 || !ReadBytes(socket_.get(), reinterpret_cast<char*>(&answer), sizeof answer)) {
        Stop(true); // stuck, or dead on the file
        return result;
    }
    result.outcome = answer.read ? DetailsRead::Read : DetailsRead::Unreadable;
    MediaDetails& details = result.details;
    if (answer.hasDuration) {
        details.durationMs = answer.durationMs;
    }
    if (answer.hasWidth) {
        details.width = answer.width;
    }
    if (answer.hasHeight) {
        details.height = answer.height;
    }
    return result;
}

} // namespace kartotex

/*
 * Starts real servers as child processes for the tests, and provides the clients and waiting
 * helpers that talk to them. Each server picks free loopback ports, writes its configuration or
 * arguments into a temporary folder, forks through TProcess and then polls until its ports accept.
 * A started child says nothing about a working server, so readiness is judged by those polls
 * alone. Waiting runs the Qt event loop on the calling thread, so queued work goes on meanwhile.
 * The publisher is the exception: its acknowledgements come from the library's own thread and pass
 * through a locked list.
 */
#include "tests/sources/ServerSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

#include <arpa/inet.h>
#include <fcntl.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace corvane_test {

// Binds to port 0 so that the system chooses a number, then reads it back with getsockname. The
// socket is closed before returning, so the server can bind the port itself. Returns 0 when
// binding or reading back fails.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        socklen_t length = sizeof address;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

bool PortAccepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    // The kernel completes a connection as soon as the port is listening, even before the server
    // calls accept, so true means listening and not yet that requests are answered.
    const bool accepted = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return accepted;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Events run before the check, so a result already queued for this thread is seen in the
        // same round.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (condition()) return true;
        // Checked after the condition, so the condition is tried at least once even with a limit
        // of zero. The limit does not interrupt a condition that itself takes long.
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The command goes through the shell, so callers must quote paths and values themselves.
bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// ---------------------------------------------------------------------------

bool TProcess::Start(const std::vector<std::string>& argv, const std::string& logFile) {
    // An earlier child has to be ended and reaped first, because its process ID is overwritten
    // below.
    Stop();
    FLogFile = logFile;
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which outlive their use here. The array is built
    // before the fork, so the child need not allocate memory, which is not allowed after forking
    // from a program with several threads. execvp needs the null pointer at the end.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // A test that dies takes its servers with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork and prctl, the death signal would never come. The child
        // then has a new parent, which shows as a different ID from the one taken before the fork.
        if (getppid() != parent) _exit(127);
        // Appending keeps the output from before a restart in the same log, and standard output
        // and error share it.
        const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const int null = open("/dev/null", O_RDONLY);
        if (log < 0 || null < 0) _exit(127);
        dup2(null, 0);
        dup2(log, 1);
        dup2(log, 2);
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit skips the exit handlers and buffered output
        // inherited from the test program. The parent has already returned true by then, so a
        // missing program shows up only when the wait for its port runs out.
        _exit(127);
    }
    FPid = pid;
    return true;
}

void TProcess::Stop() {
    // Also a guard for kill: an ID of -1 would signal every process the user may signal.
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    // 500 rounds of 10 ms give the process about five seconds to end by itself. waitpid with
    // WNOHANG returns 0 while it still runs and its ID once it is reaped.
    for (int i = 0; i < 500; ++i) {
        if (waitpid(FPid, nullptr, WNOHANG) == FPid) {
            FPid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill();
}

void TProcess::Kill() {
    if (FPid <= 0) return;
    kill(FPid, SIGKILL);
    // SIGKILL cannot be caught, so this wait ends soon. It reaps the child, and clearing the ID
    // afterwards keeps a later call from signalling an unrelated process that got the same number.
    waitpid(FPid, nullptr, 0);
    FPid = -1;
}

// Reads the whole file anew on each call, so it also works while the process runs. A file that
// cannot be opened gives an empty string.
std::string TProcess::Log() const {
    std::ifstream in(FLogFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---------------------------------------------------------------------------

bool TCertificates::Make(const std::string& folder) {
    CA = folder + "/ca.crt";
    ServerCert = folder + "/server.crt";
    ServerKey = folder + "/server.key";
    OtherCA = folder + "/other-ca.crt";
    const std::string f = "'" + folder + "'";
    // -nodes leaves the keys without a passphrase, so the broker can load them unattended.
    const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // The steps are chained with &&, so the first failure ends the chain and makes the result
    // false. The authority comes before the server certificate because it signs it. The address is
    // put in subjectAltName as an IP entry, since that is where clients look when they connect to
    // an IP address. The cd affects only the shell, not the test's own folder.
    return Shell("cd " + f + " && openssl req -x509 " + ec +
                 " -keyout ca.key -out ca.crt -days 2 -subj /CN=CorvaneTestCA 2>/dev/null"
                 " && openssl req -x509 " +
                 ec +
                 " -keyout other-ca.key -out other-ca.crt -days 2 -subj /CN=OtherCA 2>/dev/null"
                 " && openssl req " +
                 ec +
                 " -keyout server.key -out server.csr -subj /CN=127.0.0.1 2>/dev/null"
                 " && printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext"
                 " && openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -out server.crt"
                 " -days 2 -extfile san.ext 2>/dev/null");
}

// ---------------------------------------------------------------------------

bool TMosquitto::Start() {
    if (!FDir.isValid()) return false;
    const std::string folder = Folder();
    if (!Certificates.Make(folder)) return false;
    if (!Shell("mosquitto_passwd -b -c '" + folder + "/passwd' " + User + " '" + Password + "' >/dev/null 2>&1"))
        return false;
    Port = FreePort();
    TlsPort = FreePort();
    std::ofstream conf(folder + "/mosquitto.conf");
    // Order matters in this file: the certificate lines apply to the listener before them, so they
    // follow the TLS one and leave the first listener plain. The password settings hold for both,
    // as per-listener settings are off. "user root" keeps a broker started by root from switching
    // to another account, which could not read the private temporary folder.
    conf << "user root\n"
         << "persistence false\n"
         << "log_dest stderr\n"
         << "log_type error\nlog_type warning\nlog_type notice\n"
         << "per_listener_settings false\n"
         << "allow_anonymous false\n"
         << "password_file " << folder << "/passwd\n"
         << "listener " << Port << " 127.0.0.1\n"
         << "listener " << TlsPort << " 127.0.0.1\n"
         << "cafile " << Certificates.CA << "\n"
         << "certfile " << Certificates.ServerCert << "\n"
         << "keyfile " << Certificates.ServerKey << "\n";
    // Closing writes out the buffered text before the broker reads the file.
    conf.close();
    return Launch();
}

// Kept apart from Start so that a restart reuses the same configuration, certificates and ports,
// and clients can reconnect where they were.
bool TMosquitto::Launch() {
    const std::string folder = Folder();
    if (!FProcess.Start({"mosquitto", "-c", folder + "/mosquitto.conf"}, folder + "/mosquitto.log")) return false;
    return WaitUntil([this] { return PortAccepts(Port) && PortAccepts(TlsPort); }, std::chrono::seconds(20));
}

bool TMosquitto::Restart() {
    FProcess.Stop();
    return Launch();
}

// ---------------------------------------------------------------------------

TPublisher::~TPublisher() { Disconnect(); }

// The order is needed: disconnecting lets the network thread finish, loop_stop without force waits
// for that thread, and only then may the client be destroyed.
void TPublisher::Disconnect() {
    if (!FClient) return;
    mosquitto_disconnect(FClient);
    mosquitto_loop_stop(FClient, false);
    mosquitto_destroy(FClient);
    FClient = nullptr;
}

namespace {

// Shared by the library's network thread, which adds message IDs, and the test thread, which takes
// them out. A list is kept because an acknowledgement can arrive before Publish starts to wait.
struct TPublishWait {
    std::mutex Lock;
    std::condition_variable Done;
    std::vector<int> Acked;
};

}  // namespace

bool TPublisher::Connect(int port) {
    Disconnect();
    mosquitto_lib_init();
    // One publisher at a time: message IDs start again with each client.
    static TPublishWait wait;
    {
        std::lock_guard<std::mutex> hold(wait.Lock);
        // IDs start again with a new client, so a leftover 1 from the last one would pass for the
        // acknowledgement of the first new message.
        wait.Acked.clear();
    }
    FClient = mosquitto_new(nullptr, true, &wait);
    if (!FClient) return false;
    mosquitto_username_pw_set(FClient, TMosquitto::User, TMosquitto::Password);
    mosquitto_publish_callback_set(FClient, [](mosquitto*, void* self, int mid) {
        auto* w = static_cast<TPublishWait*>(self);
        std::lock_guard<std::mutex> hold(w->Lock);
        w->Acked.push_back(mid);
        w->Done.notify_all();
    });
    // Success here does not mean that the broker accepted the login, since its answer arrives
    // later on the network thread. A refused login shows as Publish timing out. On failure the
    // client stays in FClient, and Disconnect frees it.
    if (mosquitto_connect(FClient, "127.0.0.1", port, 30) != MOSQ_ERR_SUCCESS) return false;
    return mosquitto_loop_start(FClient) == MOSQ_ERR_SUCCESS;
}

// Needs a client from Connect. With QoS 0 the library reports a message once it is sent, so true
// then does not show that the broker has it.
bool TPublisher::Publish(const std::string& topic, const std::string& payload, int qos) {
    auto* w = static_cast<TPublishWait*>(mosquitto_userdata(FClient));
    int mid = 0;
    if (mosquitto_publish(FClient, &mid, topic.c_str(), static_cast<int>(payload.size()), payload.data(), qos, false) !=
        MOSQ_ERR_SUCCESS)
        return false;
    std::unique_lock<std::mutex> hold(w->Lock);
    // The predicate is tested before the first wait, so an ID that is already listed returns at
    // once. It is erased when found, because IDs are reused in time. Returns false after ten
    // seconds.
    return w->Done.wait_for(hold, std::chrono::seconds(10), [&] {
        const auto acked = std::find(w->Acked.begin(), w->Acked.end(), mid);
        if (acked == w->Acked.end()) return false;
        w->Acked.erase(acked);
        return true;
    });
}

// ---------------------------------------------------------------------------

bool TTestHttpServer::Start(const std::string& mode, int instances) {
    if (!FDir.isValid()) return false;
    Port = FreePort();
    const std::string folder = FDir.path().toStdString();
    if (!FProcess.Start(
            {"python3", SOURCES_TEST_DIR "/exporter.py", std::to_string(Port), mode, std::to_string(instances)},
            folder + "/server.log"))
        return false;
    return WaitUntil([this] { return PortAccepts(Port); }, std::chrono::seconds(20));
}

bool TPrometheus::Start(int syntheticInstances, const std::string& syntheticMode) {
    if (!FDir.isValid()) return false;
    const std::string folder = FDir.path().toStdString();
    for (int i = 0; i < 2; ++i) {
        const int port = FreePort();
        auto node = std::make_unique<TProcess>();
        if (!node->Start({"prometheus-node-exporter", "--web.listen-address=127.0.0.1:" + std::to_string(port),
                          "--collector.disable-defaults", "--collector.cpu", "--collector.meminfo",
                          "--collector.loadavg", "--collector.netdev", "--collector.diskstats"},
                         folder + "/node" + std::to_string(i) + ".log"))
            return false;
        NodePorts.push_back(port);
        FNodes.push_back(std::move(node));
    }
    if (!FSynthetic.Start(syntheticMode, syntheticInstances)) return false;
    SyntheticPort = FSynthetic.Port;
    // A port set by the caller before Start is kept.
    if (Port == 0) Port = FreePort();
    std::ofstream conf(folder + "/prometheus.yml");
    // honor_labels lets labels in the synthetic metrics win over the job and instance that
    // Prometheus would otherwise attach.
    conf << "global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
         << "scrape_configs:\n"
         << "  - job_name: node\n    static_configs:\n      - targets: ['127.0.0.1:" << NodePorts[0]
         << "', '127.0.0.1:" << NodePorts[1] << "']\n"
         << "  - job_name: synthetic\n    honor_labels: true\n    static_configs:\n      - targets: ['127.0.0.1:"
         << SyntheticPort << "']\n";
    conf.close();
    if (!FProcess.Start(
            {"prometheus", "--config.file=" + folder + "/prometheus.yml", "--storage.tsdb.path=" + folder + "/data",
             "--web.listen-address=127.0.0.1:" + std::to_string(Port), "--log.level=warn"},
            folder + "/prometheus.log"))
        return false;
    // Ready once every target has been scraped: the node job's two "up"
    // series and the test exporter's made-up machines answer.
    return WaitUntil(
        [this] {
            if (!PortAccepts(Port)) return false;
            // The query is count(up==1), with the equals signs percent-encoded. Two node exporters
            // and the synthetic one make 3. The quotes in the search match the sample's value,
            // which is sent as text, and not a digit in the unquoted timestamp.
            const std::string body = HttpGet(URL() + "/api/v1/query?query=count(up%3D%3D1)");
            return body.find("\"3\"") != std::string::npos;
        },
        std::chrono::seconds(60));
}

void TPrometheus::Stop() {
    FProcess.Stop();
    FSynthetic.Stop();
    for (auto& node : FNodes) node->Stop();
}

std::string HttpGet(const std::string& url, int* status) {
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(QString::fromStdString(url))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop ends at the reply or after five seconds, whichever is first. The timer is tied to
    // the loop, so it cannot fire once the loop is gone.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    // Without an HTTP response the attribute is empty and the status becomes 0.
    if (status) *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply cut off by the timeout gives an empty body, not a partial one.
    const std::string body = reply->isFinished() ? reply->readAll().toStdString() : std::string();
    reply->abort();
    delete reply;
    return body;
}

}  // namespace corvane_test

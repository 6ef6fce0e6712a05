/*
 * Builds the list of reachable network boards in two passes. The first asks the targets in turn
 * over UDP and gathers the boards of known types; the second opens each of them over TCP with one
 * reused probe and lists those whose handshake succeeds. The targets live through repeated runs,
 * while the found boards and the list belong to the latest Open and go with Close. The queries
 * afterwards read that list alone, so they find nothing until Open has run.
 */
#include "vlk4/device/network/VLK4NetworkDeviceDiscovery.h"

#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVTime.h"
#include "vlk4/device/network/VLK4NetworkIO.h"
#include "vlk4/device/network/VLK4NubDiscovery.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <arpa/inet.h>

namespace
{
constexpr int32_t cDebugGroup = 5;
constexpr int32_t cSeverityError = 3;
constexpr int32_t cSeverityInfo = 6;
constexpr int cMaxAnswers = 254;
constexpr int cSendCount = 5;
constexpr int cBroadcastTimeoutSeconds = 2;
constexpr int cHostTimeoutSeconds = 5;
const char* const cBroadcastAddress = "255.255.255.255";

struct BoardTypeRow
{
    uint32_t boardType; // one bit per product
    _VLK4DeviceType deviceType;
};

// Boards of any other type are not listed.
constexpr BoardTypeRow cBoardTypes[] = {
    {2, VLK4_DeviceType_TrivakUltra},   {4, VLK4_DeviceType_Dravine},    {16, VLK4_DeviceType_Kelpo},
    {32, VLK4_DeviceType_ZefraQuadPPC}, {64, VLK4_DeviceType_ZefraRack}, {128, VLK4_DeviceType_PemtoPPC},
    {256, VLK4_DeviceType_Oskel},
};

// The match is on the whole value, not on single bits: 4 gives the Dravine type, but 6, with the
// bits of 2 and 4 both set, matches no row and comes out as unknown.
_VLK4DeviceType DeviceTypeOfBoard(uint32_t boardType)
{
    const auto* row =
        std::find_if(std::begin(cBoardTypes), std::end(cBoardTypes),
                     [boardType](const BoardTypeRow& entry) { return entry.boardType == boardType; });
    return row == std::end(cBoardTypes) ? VLK4_DeviceType_Unknown : row->deviceType;
}
} // namespace

VLK4NetworkDeviceDiscovery::VLK4NetworkDeviceDiscovery() = default;

VLK4NetworkDeviceDiscovery::~VLK4NetworkDeviceDiscovery()
{
    Close();
}

EKVStatus VLK4NetworkDeviceDiscovery::AddIPAddress(const std::string& address)
{
    mTargets.push_back(address);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4NetworkDeviceDiscovery::AddSubnet()
{
    mTargets.emplace_back(cBroadcastAddress);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4NetworkDeviceDiscovery::Close()
{
    mDevices.clear();
    mFoundBoards.clear();
    mNetwork.Close();
    return EKV_STATUS_SUCCESS;
}

// Flattens the answers, each a host with its boards, into one FoundBoard per board, and copies the
// host's address and port into each.
void VLK4NetworkDeviceDiscovery::Ask(const std::string& target)
{
    // The choice goes by the text, so the broadcast address given through AddIPAddress is treated
    // just like AddSubnet. A broadcast is asked with the 2-second timeout, a single host with 5
    // seconds.
    const bool broadcast = target == cBroadcastAddress;
    std::vector<sockaddr_in> addresses(cMaxAnswers);
    std::vector<VLK4DiscoverRespPayload> payloads(cMaxAnswers);
    int answers = 0;
    vlk4DiscoverNubs(target.c_str(), cVlk4dQueryAll, cMaxAnswers, addresses.data(), payloads.data(), &answers,
                     broadcast ? cBroadcastTimeoutSeconds : cHostTimeoutSeconds, cSendCount,
                     broadcast ? cVlk4dAddressBroadcast : cVlk4dAddressHost);
    for (int answer = 0; answer < answers; ++answer)
    {
        char host[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &addresses[answer].sin_addr, host, sizeof(host));
        const VLK4DiscoverRespPayload& payload = payloads[answer];
        // The parser has already bounded the count to the records a payload holds.
        for (uint32_t board = 0; board < payload.numBoards && board < cVlk4dMaxBoards; ++board)
        {
            const VLK4DiscoverBoardInfo& info = payload.boards[board];
            const _VLK4DeviceType type = DeviceTypeOfBoard(info.boardType);
            // Skipping does not renumber the boards: the third record is board 2 even when the
            // second is dropped, which keeps the index that the host itself uses.
            if (type == VLK4_DeviceType_Unknown)
            {
                continue;
            }
            FoundBoard found;
            found.address = host;
            // A description that fills its field may have no terminating zero, so the scan stops
            // at the field's size.
            found.description.assign(info.description, strnlen(info.description, cVlk4dDescriptionSize));
            // The low 16 bits are the port: 0x10050 would give 0x0050, which is 80. It stays a
            // plain number until VLK4NetworkIO applies htons to it.
            found.port = static_cast<uint16_t>(payload.port & 0xFFFF);
            found.board = static_cast<uint16_t>(board);
            found.deviceType = type;
            mFoundBoards.push_back(found);
        }
    }
}

EKVStatus VLK4NetworkDeviceDiscovery::Open()
{
    // Emptying first keeps the boards of an earlier run from surviving, even when this run fails
    // early.
    Close();
    if (mNetwork.Open() != EKV_STATUS_SUCCESS)
    {
        EKVDebug::Report(cDebugGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4NetworkDeviceDiscovery::Open() failed to open network");
        return EKV_STATUS_NOTHING_FITS;
    }
    try
    {
        std::srand(static_cast<unsigned int>(EKVTime::GetSystemMilliseconds()));
        // One transport serves all boards in turn; each Initialize gives it the next address, port
        // and instance.
        auto probe = std::make_unique<VLK4NetworkIO>();

        for (const std::string& target : mTargets)
        {
            Ask(target);
        }
        if (mFoundBoards.empty())
        {
            EKVDebug::Report(cDebugGroup, cSeverityInfo, __FILE__, __LINE__,
                             "VLK4NetworkDeviceDiscovery::Open() no devices found");
            return EKV_STATUS_FAILED;
        }

        for (const FoundBoard& board : mFoundBoards)
        {
            DeviceInformationType probeInfo;
            probeInfo.address = board.address;
            probeInfo.instance = board.board;
            probeInfo.port = board.port;
            if (probe->Initialize(probeInfo) != EKV_STATUS_SUCCESS)
            {
                EKVDebug::Report(cDebugGroup, cSeverityError, __FILE__, __LINE__,
                                 "VLK4NetworkDeviceDiscovery::Open() VLK4Device allocation failed");
                continue;
            }
            // Opening runs the full access handshake, so a board is listed only once its host has
            // granted access to that instance. A failed Open has already closed its own socket, so
            // the skip below needs no Close.
            const EKVStatus opened = probe->Open();
            if (opened <= 0)
            {
                EKVDebug::Report(cDebugGroup, cSeverityError, __FILE__, __LINE__,
                                 "VLK4NetworkDeviceDiscovery::Open() can not open the device (%08x)",
                                 static_cast<unsigned int>(opened));
                continue;
            }
            // probeInfo names no type and the probe is reused, so the type is set anew for each
            // board.
            probe->SetDeviceType(board.deviceType);
            EKVDebug::Report(cDebugGroup, cSeverityInfo, __FILE__, __LINE__,
                             "VLK4NetworkDeviceDiscovery::Open() found device %d  name %s",
                             static_cast<int>(board.board), probe->GetDeviceName().c_str());

            NamedInstanceType key;
            key.name = probe->GetDeviceName();
            key.instance = board.board;
            key.address = board.address;
            key.host = board.description;

            DeviceInformationType info;
            info.deviceType = board.deviceType;
            info.deviceVersion = 0;
            info.name = key.name;
            info.instance = board.board;
            info.description = board.description;
            info.driverVersion = {{0, 0, 0, 0}};
            info.driverBuildDate = "Unknown Date";
            info.driverBuildTime = "Unknown Time";
            info.debugBuild = false;
            // With instance, type, address and port, the entry holds what
            // VLK4NetworkIO::Initialize needs to reach the board later.
            info.address = board.address;
            info.port = board.port;
            info.service = 0;
            // A board found twice, say by its own address and by broadcast, gives an equal key,
            // and the later entry replaces the earlier one instead of standing beside it.
            mDevices.insert_or_assign(key, info);
            probe->Close();
        }
        return EKV_STATUS_SUCCESS;
    }
    catch (...)
    {
        EKVDebug::Report(cDebugGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4NetworkDeviceDiscovery::Open() exception");
        return EKV_STATUS_FAILED;
    }
}

unsigned int VLK4NetworkDeviceDiscovery::GetNumberOfDevices()
{
    return static_cast<unsigned int>(mDevices.size());
}

bool VLK4NetworkDeviceDiscovery::GetDeviceInfo(const NamedInstanceType& key, DeviceInformationType& info)
{
    // On a miss, info is left as the caller had it.
    const auto found = mDevices.find(key);
    if (found == mDevices.end())
    {
        return false;
    }
    info = found->second;
    return true;
}

unsigned int VLK4NetworkDeviceDiscovery::GetDeviceContainer(std::vector<NamedInstanceType>& devices)
{
    // Keys the caller already had stay and count: two in the vector and three devices listed
    // return 5.
    for (const auto& entry : mDevices)
    {
        devices.push_back(entry.first);
    }
    return static_cast<unsigned int>(devices.size());
}

unsigned int VLK4NetworkDeviceDiscovery::GetDeviceContainerSorted(std::vector<NamedInstanceType>& devices)
{
    GetDeviceContainer(devices);
    // The whole vector is sorted, so keys it held before the call move as well.
    std::stable_sort(devices.begin(), devices.end(), namedInstanceLT);
    return static_cast<unsigned int>(devices.size());
}

unsigned int VLK4NetworkDeviceDiscovery::GetDevicesByName(const std::string& name,
                                                          std::vector<NamedInstanceType>& devices)
{
    for (const auto& entry : mDevices)
    {
        if (entry.first.name == name)
        {
            devices.push_back(entry.first);
        }
    }
    return static_cast<unsigned int>(devices.size());
}

std::string VLK4NetworkDeviceDiscovery::GetHostIP(const std::string& name, unsigned short instance)
{
    // The list is ordered by address first, so a key without an address would never be found in it:
    // the first device of that name and instance answers.
    const auto found = std::find_if(mDevices.begin(), mDevices.end(),
                                    [&name, instance](const auto& entry)
                                    { return entry.first.name == name && entry.first.instance == instance; });
    return found == mDevices.end() ? std::string("Not Found") : found->second.address;
}

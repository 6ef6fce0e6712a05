#pragma once

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <linux/magic.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

// How much of a file the page cache holds, as the kernel answers for a mapping of it (mapping faults
// nothing in).
class PageCacheResidency
{
public:
    // Pages of the file in the cache and pages of the file; both 0 when it cannot be mapped.
    static void Count(const std::string& path, size_t& resident, size_t& pages)
    {
        resident = 0;
        pages = 0;
        const int file = ::open(path.c_str(), O_RDONLY);
        struct stat status = {};
        if (file < 0 || ::fstat(file, &status) != 0 || status.st_size == 0)
        {
            if (file >= 0)
            {
                ::close(file);
            }
            return;
        }
        const auto size = static_cast<size_t>(status.st_size);
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, file, 0);
        ::close(file);
        if (map == MAP_FAILED)
        {
            return;
        }
        const auto pageSize = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        std::vector<unsigned char> flags((size + pageSize - 1) / pageSize);
        if (::mincore(map, size, flags.data()) == 0)
        {
            pages = flags.size();
            for (unsigned char flag : flags)
            {
                resident += (flag & 1) != 0 ? 1 : 0;
            }
        }
        ::munmap(map, size);
    }

    // Whether files of the folder can leave the cache at all: a file system in memory (tmpfs, ramfs) is its
    // own cache.
    static bool CanBypass(const std::string& folder)
    {
        struct statfs system = {};
        if (::statfs(folder.c_str(), &system) != 0)
        {
            return false;
        }
        const auto type = static_cast<unsigned long>(system.f_type);
        return type != TMPFS_MAGIC && type != RAMFS_MAGIC;
    }
};

// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

class CTempDir
{
public:
    CTempDir()
    {
        // mkdtemp replaces the six X characters in place, so it has to work on a writable string
        // that then holds the real path.
        std::string strTemplate = (std::filesystem::temp_directory_path() / "kalo-unit-XXXXXX").string();
        if (mkdtemp(strTemplate.data()) != nullptr)
            m_strPath = strTemplate;
    }
    ~CTempDir()
    {
        // With an error code remove_all reports failure without throwing a filesystem error out of
        // the destructor.
        std::error_code ec;
        if (!m_strPath.empty())
            std::filesystem::remove_all(m_strPath, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    CTempDir(const CTempDir &) = delete;
    CTempDir &operator=(const CTempDir &) = delete;

    const std::string &Path() const { return m_strPath; }
    std::string PathOf(const std::string &strRelative) const { return m_strPath + "/" + strRelative; }
    // Writes the file, creating the folders on its way.
    void WriteFile(const std::string &strRelative, const std::string &strContent = "x") const
    {
        std::filesystem::path Path = PathOf(strRelative);
        std::filesystem::create_directories(Path.parent_path());
        // The temporary stream closes at the end of this statement, so the content can be read
        // back on return.
        std::ofstream(Path, std::ios::binary) << strContent;
    }
    void MakeDir(const std::string &strRelative) const { std::filesystem::create_directories(PathOf(strRelative)); }

private:
    std::string m_strPath;
};

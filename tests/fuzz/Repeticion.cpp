// Runs a fuzz target once over each file of the folders (or files) given, as libFuzzer would
// replay its corpus, so the corpus runs in every build and under the sanitizers without clang.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tam);

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> archivos;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path ruta(argv[i]);
        if (std::filesystem::is_directory(ruta)) {
            for (const auto& entrada : std::filesystem::directory_iterator(ruta))
                if (entrada.is_regular_file())
                    archivos.push_back(entrada.path());
        } else {
            archivos.push_back(ruta);
        }
    }
    std::sort(archivos.begin(), archivos.end());
    if (archivos.empty()) {
        std::fprintf(stderr, "no hay entradas\n");
        return 1;
    }
    for (const auto& ruta : archivos) {
        std::ifstream archivo(ruta, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(archivo)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "%s\n", ruta.c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "%zu entradas sin fallas\n", archivos.size());
    return 0;
}

#include "app/startup/colorizer_app.h"

int main(int argc, char** argv) {
  tintra::CColorizerApp app(argc, argv);
  return app.InitInstance();
}

/* Tintra sample: C++ source */
#include <iostream>

int main()
{
	// say hello
	std::cout << "Hello, Tintra!" << std::endl;
	return 0;
}

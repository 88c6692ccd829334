#pragma once
class Main { public: static void main(); };

namespace zonepick {
int anchor = 0;
}

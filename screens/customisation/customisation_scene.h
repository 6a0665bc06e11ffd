#pragma once
// Builds "Customisation", the dress-up: the child dresses the police officer from a clothes
// stand, one suit and one hat at a time, and sees the rank board of what the ranks open.
namespace CustomisationScene {
void Build();
}

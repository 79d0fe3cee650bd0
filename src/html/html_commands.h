#pragma once
// The menu entries of the layout records: the about box's four loaders.
class CommandHost;

void registerHtmlCommands(CommandHost& host);

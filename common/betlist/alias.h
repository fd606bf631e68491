#pragma once
// `betlist`: the short name every layer gives the bet-list engine
// (common::betlist), kept so that a type reads betlist::BetList.

namespace common::betlist {}
namespace betlist = common::betlist;

#!/usr/bin/perl
# A post through Parse::BBCode as a board renders it: UTF-8 BBCode on standard input, HTML on
# standard output. Open tags are closed at the end, as boards do; line ends stay as they are
# typed, since the post is shown with its blanks and line ends kept (white-space: pre-wrap).
use strict;
use warnings;
use Parse::BBCode;

binmode STDIN, ':encoding(UTF-8)';
binmode STDOUT, ':encoding(UTF-8)';
local $/;
my $text = <STDIN>;
print Parse::BBCode->new({ close_open_tags => 1, linebreaks => 0 })->render($text);

#!/usr/bin/perl
# Writes a benchmark input for scripts/bench.sh: newsgroup postings, or
# Meal-Master recipes one a posting, built from the sample postings and the
# conversion examples and varied so that no two postings are alike.
#
#   bench-inputs.pl postings BYTES OUTPUT     postings until BYTES are reached
#   bench-inputs.pl mealmaster BYTES OUTPUT   Meal-Master postings, likewise
#   bench-inputs.pl mealmaster-count N OUTPUT exactly N Meal-Master postings
#   bench-inputs.pl articles BYTES OUTPUT     real newsgroup and mailing-list
#                                             articles, repeated to BYTES
#   bench-inputs.pl web-posts BYTES OUTPUT    real blog, forum and recipe-page
#                                             posts, repeated to BYTES
#   bench-inputs.pl mealmaster-archive BYTES OUTPUT  a real Meal-Master
#                                             archive, repeated to BYTES
#
# The real inputs are the files of the truth table (tests/data/truth) and the
# Meal-Master archives (tests/data/archives) as they stand, not varied: real
# articles are harder on the converter than anything generated (quotes,
# signatures, headers, chatter, odd indents), so they time the cleaning
# where it works hardest. Each copy is whole, so the last one may pass BYTES.
#
# The output is the same bytes on every run and machine: the variation comes
# from a fixed-seed generator of our own, not from Perl's rand. The templates
# are a fixed list of files (not a glob), so that a new conversion example
# does not change the benchmark inputs between two builds being compared.
use strict;
use warnings;
use File::Basename qw(dirname);

my ($kind, $amount, $path) = @ARGV;
my $kinds = 'postings|mealmaster|mealmaster-count|articles|web-posts|mealmaster-archive';
die "usage: $0 $kinds AMOUNT OUTPUT\n"
  unless defined $path && $kind =~ /^($kinds)$/ && $amount =~ /^\d+$/;

my $top = dirname(dirname(__FILE__));

# The real inputs: fixed lists of files, repeated whole as they stand.
my %real_files = (
  'articles' => [map { "tests/data/truth/$_.txt" } qw(
    usenet-threads usenet-utzoo usenet-cookbook-repost recipe-mail-hypermail
    fatfree-list list-replies sca-cooks-list chile-heads-list)],
  'web-posts' => [map { "tests/data/truth/$_.txt" } qw(
    forum-recipe-thread blog-posts recipe-pages)],
  'mealmaster-archive' => ['tests/data/archives/gourmet-appetizers.mmf']);
if (my $files = $real_files{$kind}) {
  my $text = '';
  for my $file (map { "$top/$_" } @$files) {
    open(my $in, '<:raw', $file) or die "cannot read $file: $!\n";
    local $/;
    $text .= <$in>;
    close($in);
  }
  die "no text in @$files\n" unless length $text;
  open(my $out, '>:raw', $path) or die "cannot write $path: $!\n";
  my ($written, $copies) = (0, 0);
  while ($written < $amount) {
    print $out $text or die "cannot write $path: $!\n";
    $written += length $text;
    ++$copies;
  }
  close($out) or die "cannot write $path: $!\n";
  print "$copies\n";
  exit 0;
}
my @template_files = map { "$top/$_" } qw(
  examples/sample-postings.txt
  tests/data/examples/two-column.txt
  tests/data/examples/no-title.txt
  tests/data/examples/mealmaster-unpack.txt
  tests/data/examples/mealmaster-copy.txt);
my $separator = '========';
my $eol = "\r\n";

# Park-Miller minimal standard generator: exact in Perl's 64-bit integers.
my $state = 20240613;
sub Below {
  my ($n) = @_;
  $state = ($state * 48271) % 2147483647;
  return $state % $n;
}
sub Pick { return $_[Below(scalar @_)]; }
# N different items of the list (at most all of them), in a random order.
sub PickDistinct {
  my ($n, @list) = @_;
  $n = @list if $n > @list;
  for my $i (0 .. $n - 1) {
    my $j = $i + Below(@list - $i);
    @list[$i, $j] = @list[$j, $i];
  }
  return @list[0 .. $n - 1];
}

# Postings of the template files, each a list of lines without line ends.
my @postings;
for my $file (@template_files) {
  open(my $in, '<:raw', $file) or die "cannot read $file: $!\n";
  my @lines;
  while (my $line = <$in>) {
    $line =~ s/\r?\n\z//;
    if ($line eq $separator) {
      push @postings, [@lines] if @lines;
      @lines = ();
    } else {
      push @lines, $line;
    }
  }
  push @postings, [@lines] if @lines;
}

# Meal-Master recipes found in them, from the header line to the end line
# ("MMMMM" for the MMMMM style, "-----" for the older dashes style).
my @recipes;
for my $posting (@postings) {
  my $open;
  for my $line (@$posting) {
    if (!defined $open && $line =~ /^(MMMMM|-----)-----.*Meal-Master/) {
      $open = [$line];
    } elsif (defined $open) {
      push @$open, $line;
      if ($line eq 'MMMMM' || $line eq '-----') {
        push @recipes, $open;
        undef $open;
      }
    }
  }
}
die "no templates found under $top\n" unless @postings && @recipes;

# Words for the variation, in Meal-Master's columns where they go into a
# recipe: amount right-aligned in 7 columns, unit code in 2, then the text.
my @extra_ingredients = (
  '      2 tb Olive oil',               '    1/2 ts Salt',
  '      1 c  Milk',                    '      3 lg Eggs, beaten',
  '      1 ts Vanilla extract',         '    1/4 c  Chopped parsley',
  '      2    Cloves garlic, minced',   '      1 pn Ground nutmeg',
  '      8 oz Cream cheese, softened',  '    1/3 c  Sugar',
  '      1 lb Ground beef',             '      2 c  Chicken broth',
  '      1 md Onion, chopped',          '    1/2 c  Walnuts, chopped',
  '      1 tb Cornstarch',              '      4 oz Cheddar cheese, grated',
  '  1 1/2 c  Flour',                   '      1 cn Tomato sauce (8 oz)',
  '      2 ts Baking powder',           '    3/4 c  Brown sugar, packed');
my @extra_directions = (
  ['  Preheat the oven and grease the pan while you gather the rest of',
   '  the ingredients.'],
  ['  Let cool for 10 minutes before cutting.  Keeps for a week in a',
   '  covered tin, or freeze for longer.'],
  ['  Taste and adjust the seasoning.  Serve hot with crusty bread or',
   '  over rice.'],
  ['  Stir now and then so that nothing sticks to the bottom of the pot,',
   '  and add a little water if it gets too thick.'],
  ['  Variation: use half whole wheat flour, or add a handful of raisins',
   '  with the last of the flour.'],
  ['  From the kitchen of a friend, who says it doubles well for a crowd.']);
my @categories = ('Breads', 'Desserts', 'Snacks', 'Main dish', 'Vegetables', 'Soups',
  'Salads', 'Cookies', 'Holiday', 'Relishes', 'Beverages', 'Poultry', 'Beef', 'Pasta');
my @title_suffixes = ('', '', '', ' II', ' (Easy)', ' Deluxe', ' for a Crowd', ' #2');
my @caps_prefixes = ('', '', '', 'EASY ', 'OLD-TIME ', 'BEST EVER ', "AUNT JO'S ");
my @months = qw(Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec);

# A leading whole-number amount gets another digit half of the time: same
# width, so columns and two-column lists stay aligned; fractions stay as
# they are, so no amount becomes invalid.
sub VaryAmount {
  my ($line) = @_;
  $line =~ s/^( *)[1-9](?= )/$1 . (1 + Below(9))/e if Below(2);
  return $line;
}

# A Meal-Master recipe with another title, categories and yield, varied
# amounts, some extra ingredients and an extra paragraph of directions.
sub VaryRecipe {
  my ($recipe) = @_;
  my @out;
  my @extras = PickDistinct(2 + Below(13), @extra_ingredients);
  my @paragraphs = PickDistinct(Below(4), @extra_directions);
  my $state_ = 'head';  # head, list (first ingredient block), rest
  for my $i (0 .. $#$recipe) {
    my $line = $recipe->[$i];
    if ($i == $#$recipe) {
      push @out, @$_, '' for @paragraphs;
      push @out, $line;
      last;
    }
    if ($line =~ /^( *Title: )(.*)$/) {
      $line = $1 . $2 . Pick(@title_suffixes);
    } elsif ($line =~ /^( *Categories: )/ && Below(2)) {
      my $first = Pick(@categories);
      my $second = Pick(@categories);
      $line = $1 . ($first eq $second ? $first : "$first, $second");
    } elsif ($line =~ /^( *(?:Yield|Servings): )\d+(.*)$/) {
      $line = $1 . (1 + Below(12)) . $2;
    } elsif ($state_ eq 'head' && $line =~ /^ *[0-9]/) {
      $state_ = 'list';
      $line = VaryAmount($line);
    } elsif ($state_ eq 'list' && $line eq '') {
      push @out, @extras;
      $state_ = 'rest';
    } else {
      $line = VaryAmount($line);
    }
    push @out, $line;
  }
  return @out;
}

# A posting with its header varied (date, message id), its free-text titles
# and amounts varied, and the Meal-Master recipes in it varied as above.
sub VaryPosting {
  my ($posting, $number) = @_;
  my @out;
  my $in_header = 1;
  my @recipe;
  for my $template_line (@$posting) {
    my $line = $template_line;
    if (@recipe) {
      push @recipe, $line;
      if ($line eq 'MMMMM' || $line eq '-----') {
        push @out, VaryRecipe([@recipe]);
        @recipe = ();
      }
      next;
    }
    if ($line =~ /^(MMMMM|-----)-----.*Meal-Master/) {
      @recipe = ($line);
      next;
    }
    if ($in_header) {
      $in_header = 0 if $line eq '';
      if ($line =~ /^Date: /) {
        $line = sprintf('Date: %d %s %d %02d:%02d:%02d GMT', 1 + Below(28), Pick(@months),
          1992 + Below(8), Below(24), Below(60), Below(60));
      } elsif ($line =~ /^Message-ID: /) {
        $line = sprintf('Message-ID: <%d$%x@news.example.net>', $number, Below(1 << 30));
      }
    } elsif ($line =~ /^[A-Z][A-Z' -]{3,}$/) {
      $line = Pick(@caps_prefixes) . $line;
    } else {
      $line = VaryAmount($line);
    }
    push @out, $line;
  }
  push @out, @recipe;  # an unclosed recipe stays as it was
  return @out;
}

sub MealMasterPosting {
  my ($number) = @_;
  my @recipe = VaryRecipe(Pick(@recipes));
  my ($title) = map { /^ *Title: (.*)$/ ? $1 : () } @recipe;
  return ("From: collection$number\@example.org", 'Newsgroups: rec.food.recipes',
    'Subject: MM: ' . ($title // 'Recipe'), '', @recipe);
}

open(my $out, '>:raw', $path) or die "cannot write $path: $!\n";
my ($written, $count) = (0, 0);
while ($kind eq 'mealmaster-count' ? $count < $amount : $written < $amount) {
  ++$count;
  my @lines = $kind eq 'postings' ? VaryPosting(Pick(@postings), $count) : MealMasterPosting($count);
  my $text = join($eol, @lines, $separator) . $eol;
  print $out $text or die "cannot write $path: $!\n";
  $written += length $text;
}
close($out) or die "cannot write $path: $!\n";
print "$count\n";

package {
    import flash.display.Sprite;

    // A bookkeeping ledger: balances, counters and labels updated with
    // compound assignments on locals and on the properties of local objects,
    // and a label that grows by a string where a number step would not.
    public class Main extends Sprite {
        private var posted:int = 0;
        private var journal:String = "";

        public function Main() {
            var cash:Account = new Account("cash", 100);
            var rent:Account = new Account("rent", 0);
            var tally:Account = new Account("7", 0);
            post(cash, rent, 40, "march");
            post(cash, rent, 35, "april");
            post(rent, cash, 5, "refund");
            tally.label += 1;
            tally.label += "!";
            tally.entries += 1;
            trace(cash.describe(), rent.describe(), tally.describe());
            trace(posted, journal);
            trace(summarise([cash, rent, tally]));
        }

        private function post(from:Account, to:Account, amount:int, memo:String):void {
            from.balance -= amount;
            to.balance += amount;
            from.entries++;
            ++to.entries;
            from.label += "-";
            to.label += "+";
            posted += 1;
            journal += memo.charAt(0);
        }

        private function summarise(accounts:Array):String {
            var total:int = 0;
            var names:String = "";
            var scale:Number = 1;
            for each (var a:Account in accounts) {
                total += a.balance;
                names += a.label;
                scale *= 1.5;
                scale -= 0.25;
                total <<= 1;
                total ^= a.entries;
            }
            return names + " " + total + " " + scale;
        }
    }
}

class Account {
    public var label:String;
    public var balance:int;
    public var entries:int = 0;

    public function Account(label:String, balance:int) {
        this.label = label;
        this.balance = balance;
    }

    public function describe():String {
        return label + "=" + balance + "/" + entries;
    }
}

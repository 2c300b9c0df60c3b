package {
    public class Ledger {
        private var balances:Object = {};
        private var names:Array = [];
        private var posts:int;

        public function post(account:String, amount:int):int {
            if (!(account in balances)) {
                names[names.length] = account;
                balances[account] = 0;
            }
            balances[account] += amount;
            var n:int = ++posts;
            return balances[account] * 10 + n;
        }

        public function summary():String {
            var text:String = "";
            var sum:int = 0;
            for (var i:int = 0; i < names.length; i++) {
                text += names[i] + "=" + balances[names[i]] + ";";
                sum += balances[names[i]];
            }
            return text + sum;
        }
    }
}

package {
    import flash.display.Sprite;

    // Accounts behind an interface: a base class with overridable rules,
    // getters and setters, static numbering, an Error subclass, and
    // transfers that roll back in finally when a step fails.
    public class Main extends Sprite {
        public function Main() {
            var a:IAccount = new Checking("ann", 100);
            var b:IAccount = new Savings("bob", 50, 0.02);
            var c:Savings = new Savings("cy", 0, 0.05);
            trace(a, b, c);
            trace(transfer(a, b, 30), a.balance, b.balance);
            trace(transfer(b, c, 500), b.balance, c.balance);
            trace(transfer(a, c, 120), a.balance, c.balance);
            c.deposit(200);
            c.month();
            c.month();
            trace(c.balance.toFixed(2), c.history.join("|"));
            var all:Vector.<IAccount> = new <IAccount>[a, b, c];
            var total:Number = 0;
            for each (var acc:IAccount in all) total += acc.balance;
            trace("total", total.toFixed(2), Account.opened);
            all.sort(function (x:IAccount, y:IAccount):Number { return x.balance - y.balance; });
            var owners:Array = [];
            all.forEach(function (x:IAccount, i:int, v:Vector.<IAccount>):void { owners.push(x.owner); });
            trace(owners.join(">"));
        }

        private function transfer(from:IAccount, to:IAccount, amount:Number):String {
            var taken:Boolean = false;
            var done:Boolean = false;
            try {
                from.withdraw(amount);
                taken = true;
                if (to.owner == "cy" && amount > 100) throw new Refused("limit", amount);
                to.deposit(amount);
                done = true;
                return "ok";
            } catch (e:Refused) {
                return "refused " + e.reason + " " + e.amount;
            } catch (e:Error) {
                return "error " + e.message;
            } finally {
                if (taken && !done) from.deposit(amount);
            }
            return "unreachable";
        }
    }
}

interface IAccount {
    function get owner():String;
    function get balance():Number;
    function deposit(amount:Number):void;
    function withdraw(amount:Number):void;
}

class Refused extends Error {
    public var reason:String;
    public var amount:Number;

    public function Refused(reason:String, amount:Number) {
        super("refused: " + reason);
        this.reason = reason;
        this.amount = amount;
    }
}

class Account implements IAccount {
    public static var opened:int = 0;
    protected var _balance:Number;
    private var _owner:String;
    public var history:Array = [];
    public var id:int;

    public function Account(owner:String, balance:Number) {
        _owner = owner;
        _balance = balance;
        id = ++opened;
    }

    public function get owner():String { return _owner; }
    public function get balance():Number { return _balance; }
    public function set balance(v:Number):void {
        history.push(v);
        _balance = v;
    }

    public function deposit(amount:Number):void {
        if (amount <= 0) throw new RangeError("amount " + amount);
        balance = _balance + amount;
    }

    public function withdraw(amount:Number):void {
        if (!allows(amount)) throw new Error("insufficient " + _owner);
        balance -= amount;
    }

    protected function allows(amount:Number):Boolean {
        return amount <= _balance;
    }

    public function toString():String {
        return "[" + kind() + " " + id + " " + _owner + " " + _balance + "]";
    }

    protected function kind():String { return "account"; }
}

class Checking extends Account {
    public static const OVERDRAFT:Number = 50;

    public function Checking(owner:String, balance:Number) {
        super(owner, balance);
    }

    override protected function allows(amount:Number):Boolean {
        return super.allows(amount) || amount <= _balance + OVERDRAFT;
    }

    override protected function kind():String { return "checking"; }
}

class Savings extends Account {
    private var rate:Number;

    public function Savings(owner:String, balance:Number, rate:Number) {
        super(owner, balance);
        this.rate = rate;
    }

    public function month():void {
        if (_balance > 0) deposit(Math.round(_balance * rate * 100) / 100);
    }

    override protected function kind():String { return "savings " + (rate * 100) + "%"; }
}
